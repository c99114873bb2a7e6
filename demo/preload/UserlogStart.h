#pragma once

#include <QString>

// Loads the user-action log library into the running Qt Widgets program the
// way a host loads it (QLibrary, the exported factory, init), with a log
// sink that writes one JSON line per delivered record. What to load and
// where to write come from the environment (scripts/userlog-run and
// userlog-run.exe set it):
//   USERLOG_SETTINGS  the settings file (without one nothing is delivered, but
//                     the per-delivery debug line still shows every location)
//   USERLOG_OUTPUT    file that receives one JSON line per delivered record,
//                     {"url":…,"record":{…}}; standard error when unset
//   USERLOG_LIBRARY   the library to load (defaultLibrary when unset)
//   USERLOG_TRACE     file that receives every captured action on a timeline
//                     (Trace Event Format, for a trace viewer); none when unset
//   USERLOG_INVENTORY file that receives every location the program's
//                     interface can produce, as a settings template, refreshed
//                     while it runs; none when unset
// Call it once the QApplication exists, on its thread. The service is
// deleted when the application is about to quit. Returns false (after
// saying why on standard error, prefixed with who) when nothing was loaded.
bool startUserLogFromEnvironment(const QString &defaultLibrary, const char *who);
