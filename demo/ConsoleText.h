#pragma once

#include <QString>

#include <cstdio>

// What the console tools (userlog-demo, userlog-settings) write to standard
// output and standard error, whole on every platform: UTF-8 bytes to a file,
// a pipe or a Linux terminal (the locale's encoding there), and to a Windows
// console the UTF-16 text itself, since the console's code page (936 on a
// Chinese system, 437 or 1252 elsewhere) cannot hold every character.
namespace ConsoleText {

// Writes text as it is (no line end added) and flushes the stream.
void write(std::FILE *stream, const QString &text);

} // namespace ConsoleText
