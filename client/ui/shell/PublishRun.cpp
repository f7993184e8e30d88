#include "client/ui/shell/PublishRun.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryFile>

#include "client/core/shell/ClientCommands.h"
#include "client/ui/shell/PublishWaitDlg.h"
#include "desktop/ui/VkUQtText.h"
#include "platform/Notice.h"
#include "platform/Shell.h"

namespace {

constexpr const char* kRunName = "vkPublishRun";
constexpr const char* kProgressName = "vkPublishProgress";
constexpr const char* kMessagesName = "vkPublishMessages";

// The runs owner holds that still go on.
QList<QProcess*> GoingRuns(QObject* owner) {
    QList<QProcess*> going;
    for (QProcess* run : owner->findChildren<QProcess*>(kRunName, Qt::FindDirectChildrenOnly))
        if (run->state() != QProcess::NotRunning) going << run;
    return going;
}

// The last line a run printed on standard output, read from the end of its
// output (the wait window asks for it several times a second).
QString LastPrintedLine(QProcess& run) {
    auto* file = run.findChild<QTemporaryFile*>(kProgressName);
    if (!file) return QString();
    QFile progress(file->fileName());
    if (!progress.open(QIODevice::ReadOnly)) return QString();
    constexpr qint64 kTail = 4096;
    if (progress.size() > kTail) progress.seek(progress.size() - kTail);
    const QStringList lines = QString::fromLocal8Bit(progress.readAll()).split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.back().trimmed();
}

void ShowFailure(const CString& strFailure) {
    if (!strFailure.IsEmpty()) AfxMessageBox(strFailure, MB_OK | MB_ICONEXCLAMATION);
}

// The run, not started yet; nullptr, and the start's failure text, when the
// generator is not there to start.
QProcess* NewRun(QObject* owner, const CStringArray& args, CString& strFailure) {
    const char* program = CClientCommands::kGeneratorProgram;
    const CString path = ResolveProgramPath(program);
    if (path.IsEmpty()) {
        strFailure = ShellExecuteFailureMessage(SE_ERR_ACCESSDENIED, program);
        return nullptr;
    }
    if (!QFileInfo::exists(ToQ(path))) {
        strFailure = ShellExecuteFailureMessage(SE_ERR_FNF, program);
        return nullptr;
    }
    auto* run = new QProcess(owner);
    run->setObjectName(kRunName);
    run->setProgram(ToQ(path));
    QStringList arguments;
    for (const CString& argument : args) arguments << ToQ(argument);
    run->setArguments(arguments);
    run->setStandardInputFile(QProcess::nullDevice());
    // What it prints is kept in files, not pipes: the upload program it
    // starts at its end may go on writing there after the run has ended.
    // Its progress (standard output) shows while the window waits for it,
    // its messages (standard error) when it fails.
    const QString pattern = QDir(QDir::tempPath()).filePath("vkpublish-XXXXXX.txt");
    auto* progress = new QTemporaryFile(pattern, run);
    progress->setObjectName(kProgressName);
    if (progress->open()) run->setStandardOutputFile(progress->fileName(), QIODevice::Append);
    auto* printed = new QTemporaryFile(pattern, run);
    printed->setObjectName(kMessagesName);
    if (printed->open()) run->setStandardErrorFile(printed->fileName(), QIODevice::Append);
    return run;
}

CString StartFailure(const QProcess& run) {
    // The file is there: it may not be run, or it is not a program.
    const int code = QFileInfo(run.program()).isExecutable() ? SE_ERR_BADFORMAT : SE_ERR_ACCESSDENIED;
    return ShellExecuteFailureMessage(code, CClientCommands::kGeneratorProgram);
}

CString EndFailure(QProcess& run) {
    QByteArray printed;
    if (auto* file = run.findChild<QTemporaryFile*>(kMessagesName)) printed = file->readAll();
    return CClientCommands::PublishFailure(run.exitCode(), run.exitStatus() == QProcess::CrashExit,
                                           ToC(QString::fromLocal8Bit(printed)));
}

}  // namespace

bool VkStartGeneratorRun(QObject* owner, const CStringArray& args) {
    CString failure;
    QProcess* run = NewRun(owner, args, failure);
    if (!run) {
        ShowFailure(failure);
        return false;
    }
    QObject::connect(run, &QProcess::errorOccurred, run, [run](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        run->deleteLater();
        ShowFailure(StartFailure(*run));
    });
    QObject::connect(run, &QProcess::finished, run, [run] {
        run->deleteLater();
        ShowFailure(EndFailure(*run));
    });
    run->start();
    return run->waitForStarted(-1) || run->state() != QProcess::NotRunning;
}

void VkStartPublish(QObject* owner) {
    if (!GoingRuns(owner).isEmpty()) return ShowFailure(kGeneratorFolderBusyText);
    VkStartGeneratorRun(owner, CClientCommands::PublishArguments());
}

void VkWaitForPublishRunsAtClose(QObject* owner, QWidget* window) {
    if (GoingRuns(owner).isEmpty()) return;
    CPublishWaitDlg wait([owner] { return !GoingRuns(owner).isEmpty(); },
                         [owner] {
                             const QList<QProcess*> going = GoingRuns(owner);
                             return going.isEmpty() ? QString() : LastPrintedLine(*going.back());
                         },
                         // A stopped run leaves each page as it was or whole
                         // and its sports due; the next run removes the
                         // files it left half written.
                         [owner] {
                             for (QProcess* run : GoingRuns(owner)) run->terminate();
                         },
                         window);
    wait.exec();
}

void VkFinishPublishRuns(QObject* owner) {
    for (QProcess* run : GoingRuns(owner)) run->waitForFinished(-1);
}

void VkPublishAndWait() {
    CString failure;
    QProcess* run = NewRun(nullptr, CClientCommands::PublishArguments(), failure);
    if (!run) return ShowFailure(failure);
    run->start();
    if (!run->waitForStarted(-1)) {
        failure = StartFailure(*run);
    } else {
        run->waitForFinished(-1);
        failure = EndFailure(*run);
    }
    delete run;
    ShowFailure(failure);
}
