#pragma once
// Reporting of programming errors (a missing resource id, a call from the
// wrong thread). A debug build writes each report to the log; every build
// passes it to the installed handler, so tests can observe it. Nothing aborts.

#include <functional>
#include <string>

using ErrorHandler = std::function<void(const std::string&)>;

// Installs a handler for reports (null removes it); returns the previous one.
// Call on the user-interface thread.
ErrorHandler SetErrorHandler(ErrorHandler handler);

// Reports an error; callable from any thread.
void ReportError(const std::string& text);

// A trace line for the developer (debug builds only).
void Trace(const std::string& text);

// Debug assertion, for what cannot happen: reports the failed condition with
// its file and line (ReportError) and carries on. Release builds do not
// evaluate the condition but still count it as a use of what it names.
// A refusal that callers rely on is reported with ReportError in every build.
#ifndef NDEBUG
#define SABRELI_ASSERT(cond)                                                                                           \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ReportAssertion(#cond, __FILE__, __LINE__);                                                                \
    } while (false)
#else
#define SABRELI_ASSERT(cond)                                                                                           \
    do {                                                                                                               \
        (void)sizeof(cond);                                                                                            \
    } while (false)
#endif
void ReportAssertion(const char* condition, const char* file, int line);
