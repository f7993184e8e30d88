#include "platform/office/OfficeInstance.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace vk::office {

using namespace css::uno;
using ::rtl::OUString;
using ::rtl::OString;
namespace fs = std::filesystem;

namespace {

// Exit code with which the office asks to be started again (after it set
// up a new user profile, for instance).
constexpr int kRestartExitCode = 81;
constexpr int kConnectTimeoutMs = 90000;

// The UNO runtime of this process: one for the whole process, never torn
// down (its libraries keep threads and static state until exit).
Reference<XComponentContext> LocalContext(std::string& error)
{
    static std::mutex mutex;
    static auto& context = *new Reference<XComponentContext>;
    std::lock_guard<std::mutex> lock(mutex);
    if (context.is())
        return context;
    try {
        // The office's own bootstrap files name the type and service
        // libraries; its "fundamental" file completes what unorc refers to.
        std::string dir = OfficeInstance::ProgramDir();
        ::rtl::Bootstrap::set(ToOU("URE_BOOTSTRAP"), ToOU("vnd.sun.star.pathname:" + dir + "/fundamentalrc"));
        context = ::cppu::defaultBootstrap_InitialComponentContext(ToOU("file://" + dir + "/unorc"));
    } catch (const Exception& e) {
        error = "UNO runtime: " + FromOU(e.Message);
    } catch (const std::exception& e) {
        error = std::string("UNO runtime: ") + e.what();
    }
    return context;
}

std::string UniqueName()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    char buf[96];
    std::snprintf(buf, sizeof buf, "vkoffice_%ld_%u_%08x", static_cast<long>(getpid()),
                  counter.fetch_add(1), static_cast<unsigned>(rd()));
    return buf;
}

// The sockets an office instance makes in /tmp: the pipe we connect through
// and its single-instance pipe, named after an MD5 of its profile's URL
// (UTF-16 code units, bytes written in hex without leading zeros). It
// removes both when it ends normally; after a kill they stay behind.
void RemovePipes(const std::string& pipeName, const std::string& profileDir)
{
    std::error_code ec;
    const std::string base = "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_";
    fs::remove(base + pipeName, ec);
    OUString url = PathToUrl(profileDir);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    std::string units;
    for (sal_Int32 i = 0; i < url.getLength(); ++i) {
        sal_Unicode c = url[i];
        units += static_cast<char>(c & 0xFF);
        units += static_cast<char>(c >> 8);
    }
    if (EVP_Digest(units.data(), units.size(), digest, &size, EVP_md5(), nullptr) != 1)
        return;
    std::string hash;
    char buf[4];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(buf, sizeof buf, "%x", digest[i]);
        hash += buf;
    }
    fs::remove(base + "SingleOfficeIPC_" + hash, ec);
}

// Removes what instances of processes that no longer exist left behind
// (their profile folders and pipe sockets), after a crash for instance.
void RemoveStaleProfiles(const fs::path& base)
{
    static std::once_flag once;
    std::call_once(once, [&base] {
        std::error_code ec;
        const std::string prefix = "vkoffice_";
        const std::string pipePrefix = "OSL_PIPE_" + std::to_string(getuid()) + "_" + prefix;
        for (const fs::path& dir : {base, fs::path("/tmp")}) {
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                std::string name = entry.path().filename().string();
                size_t at = name.rfind(prefix, 0) == 0 ? prefix.size()
                            : name.rfind(pipePrefix, 0) == 0 ? pipePrefix.size()
                                                              : std::string::npos;
                if (at == std::string::npos)
                    continue;
                char* end = nullptr;
                long pid = std::strtol(name.c_str() + at, &end, 10);
                if (pid <= 0 || !end || *end != '_')
                    continue;
                if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                    if (at == prefix.size())
                        RemovePipes(name, entry.path().string());
                    fs::remove_all(entry.path(), ec);
                }
            }
        }
    });
}

} // namespace

OUString ToOU(const std::string& s)
{
    return OUString(s.data(), static_cast<sal_Int32>(s.size()), RTL_TEXTENCODING_UTF8);
}

OUString ToOU(const char* s)
{
    return ToOU(std::string(s ? s : ""));
}

std::string FromOU(const OUString& s)
{
    OString o = OUStringToOString(s, RTL_TEXTENCODING_UTF8);
    return std::string(o.getStr(), static_cast<size_t>(o.getLength()));
}

OUString PathToUrl(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec)
        p = fs::path(path);
    // Percent-encode every byte that a URL path may not hold as is.
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : p.lexically_normal().string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c))
            url += static_cast<char>(c);
        else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return ToOU(url);
}

std::string OfficeInstance::ProgramDir()
{
    if (const char* env = std::getenv("VK_OFFICE_PROGRAM_DIR"); env && *env)
        return env;
    return VK_OFFICE_PROGRAM_DIR;
}

bool OfficeInstance::DisplayAvailable()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if (!(x && *x) && !(w && *w))
        return false;
    // The office needs a windowing plug-in besides its headless one.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ProgramDir(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("libvclplug_", 0) == 0 && name.find("svp") == std::string::npos)
            return true;
    }
    return false;
}

OfficeInstance::~OfficeInstance()
{
    Stop();
}

Reference<XInterface> OfficeInstance::CreateInstance(const char* service) const
{
    if (!m_xFactory.is())
        return {};
    return m_xFactory->createInstanceWithContext(ToOU(service), m_xContext);
}

bool OfficeInstance::Spawn(std::string& error)
{
    std::string exe = ProgramDir() + "/soffice.bin";
    if (access(exe.c_str(), X_OK) != 0) {
        error = "office program " + exe + " not found";
        return false;
    }
    std::vector<std::string> args = {
        exe,
        "-env:UserInstallation=" + FromOU(PathToUrl(m_profileDir)),
        m_bDisplay ? "--invisible" : "--headless",
        "--norestore",
        "--nologo",
        "--nodefault",
        "--nolockcheck",
        "--nofirststartwizard",
        "--accept=pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext",
    };
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::string log = m_profileDir + "/office.log";
    const pid_t parent = getpid();

    // Prepared before fork: the child may only make async-signal-safe calls.
    pid_t pid = fork();
    if (pid < 0) {
        error = "cannot start " + exe + ": " + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // What it writes (scratch workbooks with member ids, printouts) is
        // for the user alone.
        umask(077);
        // Its own process group, so that whatever it starts ends with it;
        // and it is killed when this process ends without stopping it (a
        // crash), so no hidden office outlives its program.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        // Output of the office goes to a log in its profile folder, never to
        // our streams: a test runner waiting for our output must not wait
        // for it.
        int in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in < 0 || out < 0)
            _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGPIPE, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        execve(exe.c_str(), argv.data(), environ);
        _exit(127);
    }
    // Both sides set the group, so it exists before anyone signals it.
    setpgid(pid, pid);
    m_pid = pid;
    return true;
}

bool OfficeInstance::Start(std::string& error)
{
    if (IsRunning())
        return true;
    // The bridge writes to the office's pipe: a write to an office that has
    // just ended must fail as a call that failed, not end this program by
    // SIGPIPE. A handler the program set itself is kept.
    static std::once_flag pipeSignal;
    std::call_once(pipeSignal, [] {
        struct sigaction current {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
    });
    Reference<XComponentContext> local = LocalContext(error);
    if (!local.is())
        return false;

    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    RemoveStaleProfiles(base);
    m_pipeName = UniqueName();
    m_profileDir = (base / m_pipeName).string();
    if (!fs::create_directory(m_profileDir, ec) || ec) {
        error = "cannot create the office profile folder " + m_profileDir;
        m_profileDir.clear();
        return false;
    }
    fs::permissions(m_profileDir, fs::perms::owner_all, fs::perm_options::replace, ec);
    WriteSettings();
    m_bDisplay = DisplayAvailable();
    if (!Spawn(error)) {
        RemoveProfile();
        return false;
    }

    try {
        Reference<css::bridge::XUnoUrlResolver> resolver = css::bridge::UnoUrlResolver::create(local);
        OUString url = ToOU("uno:pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectTimeoutMs);
        while (!m_xContext.is()) {
            try {
                m_xContext.set(resolver->resolve(url), UNO_QUERY_THROW);
                break;
            } catch (const css::connection::NoConnectException&) {
            }
            int status = 0;
            pid_t r = waitpid(m_pid, &status, WNOHANG);
            if (r == m_pid) {
                if (WIFEXITED(status) && WEXITSTATUS(status) == kRestartExitCode) {
                    m_pid = -1;
                    if (!Spawn(error))
                        break;
                    continue;
                }
                m_pid = -1;
                error = "the office program ended while starting";
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                error = "the office program did not answer in time";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (m_xContext.is()) {
            m_xFactory = m_xContext->getServiceManager();
            m_xDesktop = css::frame::Desktop::create(m_xContext);
        }
    } catch (const Exception& e) {
        error = "cannot connect to the office program: " + FromOU(e.Message);
    }
    if (!m_xDesktop.is()) {
        if (error.empty())
            error = "cannot connect to the office program";
        Stop();
        return false;
    }
    return true;
}

void OfficeInstance::WaitOrKill(int graceMs)
{
    if (m_pid <= 0)
        return;
    auto waitFor = [this](int ms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            siginfo_t info{};
            // Look without reaping: while the ended process is not reaped
            // its process-group id cannot be reused.
            int r = waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
            if (r == 0 && info.si_pid == m_pid)
                return true;
            if (r != 0 && errno == ECHILD)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    bool killed = false;
    if (!waitFor(graceMs)) {
        killed = true;
        kill(-m_pid, SIGTERM);
        if (!waitFor(3000))
            kill(-m_pid, SIGKILL);
    }
    // Anything the office left in its group goes with it.
    kill(-m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    if (killed)
        RemovePipes(m_pipeName, m_profileDir);
}

void OfficeInstance::Stop()
{
    if (m_xDesktop.is()) {
        try {
            m_xDesktop->terminate();
        } catch (const Exception&) {
            // The connection closes while the office ends: expected.
        }
    }
    m_xDesktop.clear();
    m_xFactory.clear();
    m_xContext.clear();
    WaitOrKill(10000);
    RemoveProfile();
}

// Settings of the private profile, written before the first start: no lock
// files beside the documents (several instances may open one template at
// once, and templates are never written back) and no start-up dialogs.
void OfficeInstance::WriteSettings()
{
    std::error_code ec;
    fs::create_directories(m_profileDir + "/user", ec);
    std::ofstream out(m_profileDir + "/user/registrymodifications.xcu");
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
    auto item = [&out](const char* path, const char* name, const char* type, const char* value) {
        out << "<item oor:path=\"" << path << "\"><prop oor:name=\"" << name << "\" oor:op=\"fuse\" oor:type=\""
            << type << "\"><value>" << value << "</value></prop></item>\n";
    };
    item("/org.openoffice.Office.Common/Misc", "UseDocumentOOoLockFile", "xs:boolean", "false");
    item("/org.openoffice.Office.Common/Misc", "UseDocumentSystemFileLocking", "xs:boolean", "false");
    item("/org.openoffice.Office.Common/Misc", "FirstRun", "xs:boolean", "false");
    item("/org.openoffice.Office.Common/Misc", "ShowTipOfTheDay", "xs:boolean", "false");
    item("/org.openoffice.Setup/Office", "ooSetupInstCompleted", "xs:boolean", "true");
    item("/org.openoffice.Office.Common/Save/Document", "WarnAlienFormat", "xs:boolean", "false");
    // A profile that has not seen this version yet runs the office's
    // graphics self-tests at start (seconds); a new profile is made for every
    // instance, so it is marked as having seen every version.
    item("/org.openoffice.Setup/Product", "ooSetupLastVersion", "xs:string", "99.9");
    out << "</oor:items>\n";
}

void OfficeInstance::RemoveProfile()
{
    if (m_profileDir.empty())
        return;
    std::error_code ec;
    fs::remove_all(m_profileDir, ec);
    m_profileDir.clear();
}

css::uno::Sequence<css::beans::PropertyValue> Props(
    std::initializer_list<std::pair<const char*, css::uno::Any>> items)
{
    css::uno::Sequence<css::beans::PropertyValue> seq(static_cast<sal_Int32>(items.size()));
    auto* p = seq.getArray();
    for (const auto& [name, value] : items) {
        p->Name = ToOU(name);
        p->Value = value;
        ++p;
    }
    return seq;
}

} // namespace vk::office
