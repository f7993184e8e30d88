#include "OfficeInstance.h"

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
#include <spawn.h>
#include <sys/wait.h>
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
    static Reference<XComponentContext> context;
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

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
    // Output of the office goes to a log in its profile folder, never to our
    // streams: a test runner waiting for our output must not wait for it.
    std::string log = m_profileDir + "/office.log";
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Its own process group, so that whatever it starts ends with it.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t dflt;
    sigemptyset(&dflt);
    sigaddset(&dflt, SIGPIPE);
    sigaddset(&dflt, SIGTERM);
    sigaddset(&dflt, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &dflt);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        error = "cannot start " + exe + ": " + std::strerror(rc);
        return false;
    }
    m_pid = pid;
    return true;
}

bool OfficeInstance::Start(std::string& error)
{
    if (IsRunning())
        return true;
    Reference<XComponentContext> local = LocalContext(error);
    if (!local.is())
        return false;

    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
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
    if (!waitFor(graceMs)) {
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
    // The socket of our pipe stays behind when the office was killed.
    std::error_code ec;
    fs::remove("/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_" + m_pipeName, ec);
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

} // namespace vk::office
