// One private instance of the office suite, started hidden and reached over
// a UNO pipe connection. Each instance has its own temporary user profile, so
// several may run side by side (and as root, without a home folder). The
// instance is ended, and its profile removed, by Stop() or the destructor;
// should this process die first, the office is killed with it. (That signal
// follows the thread that started the instance: start it from a thread that
// lives as long as the instance, such as the user-interface thread.)
#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Sequence.hxx>

#include <initializer_list>
#include <string>
#include <utility>
#include <sys/types.h>

namespace vk::office {

namespace css = ::com::sun::star;

class OfficeInstance {
public:
    OfficeInstance() = default;
    ~OfficeInstance();
    OfficeInstance(const OfficeInstance&) = delete;
    OfficeInstance& operator=(const OfficeInstance&) = delete;

    // Starts the office program and connects to it. On failure returns false
    // with a reason in `error`; nothing is left running.
    bool Start(std::string& error);
    // Asks the office to end, waits for it (killing it when it does not end),
    // and removes the temporary profile. Harmless when not started.
    void Stop();

    bool IsRunning() const { return m_pid > 0; }
    // True when the instance can show windows (a display and a windowing
    // plug-in exist); otherwise it runs headless.
    bool HasDisplay() const { return m_bDisplay; }
    pid_t ProcessId() const { return m_pid; }

    const css::uno::Reference<css::uno::XComponentContext>& Context() const { return m_xContext; }
    const css::uno::Reference<css::frame::XDesktop2>& Desktop() const { return m_xDesktop; }
    css::uno::Reference<css::uno::XInterface> CreateInstance(const char* service) const;

    // Program folder of the office suite.
    static std::string ProgramDir();
    // Whether a display and a windowing plug-in of the office are available.
    static bool DisplayAvailable();

private:
    bool Spawn(std::string& error);
    void WaitOrKill(int graceMs);
    void RemoveProfile();
    void WriteSettings();

    pid_t m_pid = -1;
    bool m_bDisplay = false;
    std::string m_profileDir;
    std::string m_pipeName;
    css::uno::Reference<css::uno::XComponentContext> m_xContext;
    css::uno::Reference<css::lang::XMultiComponentFactory> m_xFactory;
    css::uno::Reference<css::frame::XDesktop2> m_xDesktop;
};

// Conversions between UTF-8 and the office's strings.
::rtl::OUString ToOU(const std::string& s);
::rtl::OUString ToOU(const char* s);
std::string FromOU(const ::rtl::OUString& s);
// A property list for the office's calls, from name and value pairs.
css::uno::Sequence<css::beans::PropertyValue> Props(
    std::initializer_list<std::pair<const char*, css::uno::Any>> items);
// file:// URL of an absolute or relative path.
::rtl::OUString PathToUrl(const std::string& path);

} // namespace vk::office
