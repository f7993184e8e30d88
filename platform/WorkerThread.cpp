/*
 * Turns the exception being handled into text by rethrowing it; with none being handled, the bare
 * throw would end the process.
 */
#include "platform/WorkerThread.h"

#include <exception>

#include "platform/Odbc.h"

CString CurrentExceptionText() {
    try {
        throw;
    } catch (CException* e) {
        CString text;
        if (!e->GetErrorMessage(text) || text.IsEmpty()) text = "an error without a message";
        e->Delete();
        return text;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error without a message";
    }
}
