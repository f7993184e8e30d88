// Publish: the generator's run of the whole site, started from the program
// folder with its argument vector (no shell, no search of PATH). The window
// goes on while the run goes on and hears of its end; a run that fails
// shows what it printed in a message box.
#pragma once

#include "platform/CString.h"
#include "platform/Containers.h"

class QObject;
class QWidget;

// Starts the run beside the window; owner holds it until it ends. A run
// that cannot start says why at once. While a run that owner holds goes
// on, Publish starts none and says so (the run's page folder is its own).
void VkStartPublish(QObject* owner);
// Starts a run of the generator with the arguments, held by owner as
// Publish's runs are; false when it could not start (said at once).
bool VkStartGeneratorRun(QObject* owner, const CStringArray& args);
// Waits for the runs owner still holds (their failures show as they end):
// a run is never cut off with the window that started it.
void VkFinishPublishRuns(QObject* owner);
// As the window closes: while a run owner holds goes on, the window shows
// CPublishWaitDlg over it (the run's last printed line, and Stop) until
// the run has ended.
void VkWaitForPublishRunsAtClose(QObject* owner, QWidget* window);
// The Publish at exit: starts the run, waits for its end and shows its
// failure before the program ends.
void VkPublishAndWait();
