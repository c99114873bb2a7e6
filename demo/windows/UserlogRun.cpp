// userlog-run.exe: the Windows form of scripts/userlog-run. Starts an
// unmodified Windows Qt 5 Widgets program with the user-action log library
// loaded into it, without changing the program.
//
//   userlog-run.exe [--settings FILE] [--output FILE] [--trace FILE] [--show-locations]
//                   [--] PROGRAM.exe [ARGS...]
//
// How the library gets in: the program is created suspended; its main
// thread would start the program's entry point, which the thread's initial
// context names (RCX, the start routine RtlUserThreadStart runs). That start
// routine is replaced by a few instructions written into the program that
// load userlog-preload.dll (LoadLibraryExW) and then jump to the program's
// own entry point. They run after Windows has loaded and initialised every
// DLL the program imports (Qt5Core.dll among them) and before the program's
// C runtime start-up and main(): the preload registers a Qt start-up
// function, which Qt calls on the GUI thread while the program constructs
// its QApplication; there the preload loads TRVUserActionLog.dll, creates
// the service and initialises it, as the Linux preload does.
//
// Written with the Win32 API alone (no Qt), so it starts any program
// whatever Qt it was built with, and can tell the user why it cannot.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const wchar_t kUsage[] =
    L"usage: userlog-run.exe [--settings FILE] [--output FILE] [--trace FILE] [--show-locations]\n"
    L"                       [--] PROGRAM.exe [ARGS...]\n"
    L"\n"
    L"Starts a Windows Qt 5 Widgets program with the user-action log library loaded into it.\n"
    L"\n"
    L"  --settings FILE   settings file the library is initialised with\n"
    L"  --output FILE     delivered records, one JSON line each (default: stderr)\n"
    L"  --trace FILE      every captured action on a timeline, a Trace Event Format\n"
    L"                    file for a trace viewer (speedscope, Perfetto, Chrome's)\n"
    L"  --show-locations  print the library's per-delivery line for every captured\n"
    L"                    action, configured or not (\"Userlog: url:... data:...\")\n"
    L"\n"
    L"userlog-preload.dll and TRVUserActionLog.dll are looked up next to this program,\n"
    L"then in its parent folder (a build tree); USERLOG_PRELOAD and USERLOG_LIBRARY\n"
    L"override both. DLLs named in USERLOG_RUN_PRELOAD (separated by ';') are loaded\n"
    L"first, as a caller's LD_PRELOAD entries come first on Linux.\n";

// The exit code the loading code gives the program when a DLL cannot be
// loaded into it: bits 12-15 number the DLL, the low 12 bits hold the
// Windows error.
constexpr DWORD kPreloadFailedBase = 0xE0550000u;

void message(const std::wstring &text)
{
    // Standard error may be a console (UTF-16 through WriteConsoleW), a pipe
    // or a file (UTF-8).
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring line = L"userlog-run: " + text + L"\n";
    DWORD mode = 0;
    DWORD written = 0;
    if (err != nullptr && err != INVALID_HANDLE_VALUE && GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        return;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &bytes[0], size,
                        nullptr, nullptr);
    if (err != nullptr && err != INVALID_HANDLE_VALUE)
        WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring windowsError(DWORD code)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring result = L"Windows error " + std::to_wstring(code);
    if (text) {
        std::wstring description(text);
        LocalFree(text);
        while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'
                                         || description.back() == L' ' || description.back() == L'.'))
            description.pop_back();
        if (!description.empty())
            result += L": " + description;
    }
    return result;
}

int usage()
{
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(err, &mode)) {
        WriteConsoleW(err, kUsage, static_cast<DWORD>(wcslen(kUsage)), &written, nullptr);
    } else {
        const std::wstring text(kUsage);
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                            nullptr, nullptr);
        WriteFile(err, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    return 2;
}

std::wstring fullPath(const std::wstring &path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring result(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, &result[0], nullptr);
    result.resize(length);
    return result;
}

bool isFile(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring folderOf(const std::wstring &path)
{
    const size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring(L".") : path.substr(0, cut);
}

std::wstring environment(const wchar_t *name)
{
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return std::wstring();
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, &value[0], size);
    value.resize(length);
    return value;
}

// The program as CreateProcess would find it: a path, or a name searched
// for (with ".exe" added) in the current folder and on PATH.
std::wstring findProgram(const std::wstring &program)
{
    if (isFile(program))
        return fullPath(program);
    wchar_t found[MAX_PATH * 4];
    const DWORD length = SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH * 4, found, nullptr);
    if (length > 0 && length < MAX_PATH * 4)
        return std::wstring(found, length);
    return std::wstring();
}

// ---- What the program is: read from its file before it runs ------------------

struct ProgramImage
{
    bool readable = false;
    bool windowsProgram = false;  // a PE image
    WORD machine = 0;
    std::vector<std::string> imports;  // imported DLL names, lower case
};

ProgramImage readImage(const std::wstring &path)
{
    ProgramImage image;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return image;
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::vector<unsigned char> bytes;
    if (size.QuadPart > 0 && size.QuadPart < (LONGLONG(1) << 31)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            bytes.clear();
        bytes.resize(read);
    }
    CloseHandle(file);
    image.readable = true;

    auto fits = [&](size_t offset, size_t length) { return offset <= bytes.size() && length <= bytes.size() - offset; };
    if (!fits(0, sizeof(IMAGE_DOS_HEADER)))
        return image;
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE)
        return image;
    const size_t pe = static_cast<size_t>(dos.e_lfanew);
    if (!fits(pe, 4 + sizeof(IMAGE_FILE_HEADER)) || std::memcmp(bytes.data() + pe, "PE\0\0", 4) != 0)
        return image;
    IMAGE_FILE_HEADER header;
    std::memcpy(&header, bytes.data() + pe + 4, sizeof header);
    image.windowsProgram = true;
    image.machine = header.Machine;

    // The import directory, for a 64-bit image only (a 32-bit one is refused
    // for its machine anyway).
    const size_t optional = pe + 4 + sizeof(IMAGE_FILE_HEADER);
    if (header.Machine != IMAGE_FILE_MACHINE_AMD64 || !fits(optional, sizeof(IMAGE_OPTIONAL_HEADER64)))
        return image;
    IMAGE_OPTIONAL_HEADER64 opt;
    std::memcpy(&opt, bytes.data() + optional, sizeof opt);
    if (opt.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC || opt.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return image;
    const size_t sections = optional + header.SizeOfOptionalHeader;
    auto offsetOf = [&](DWORD rva, size_t *offset) {
        for (WORD i = 0; i < header.NumberOfSections; ++i) {
            const size_t at = sections + i * sizeof(IMAGE_SECTION_HEADER);
            if (!fits(at, sizeof(IMAGE_SECTION_HEADER)))
                return false;
            IMAGE_SECTION_HEADER section;
            std::memcpy(&section, bytes.data() + at, sizeof section);
            const DWORD extent = section.Misc.VirtualSize ? section.Misc.VirtualSize : section.SizeOfRawData;
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + extent) {
                *offset = section.PointerToRawData + (rva - section.VirtualAddress);
                return true;
            }
        }
        return false;
    };
    size_t descriptor = 0;
    const DWORD importRva = opt.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    if (importRva == 0 || !offsetOf(importRva, &descriptor))
        return image;
    for (int n = 0; n < 4096 && fits(descriptor, sizeof(IMAGE_IMPORT_DESCRIPTOR)); ++n) {
        IMAGE_IMPORT_DESCRIPTOR entry;
        std::memcpy(&entry, bytes.data() + descriptor, sizeof entry);
        if (entry.Name == 0)
            break;
        size_t name = 0;
        if (offsetOf(entry.Name, &name) && name < bytes.size()) {
            std::string text;
            for (size_t i = name; i < bytes.size() && bytes[i] && text.size() < 260; ++i)
                text += static_cast<char>(bytes[i] >= 'A' && bytes[i] <= 'Z' ? bytes[i] + 32 : bytes[i]);
            image.imports.push_back(text);
        }
        descriptor += sizeof(IMAGE_IMPORT_DESCRIPTOR);
    }
    return image;
}

bool imports(const ProgramImage &image, const char *name)
{
    for (const std::string &dll : image.imports) {
        if (dll == name)
            return true;
    }
    return false;
}

// ---- The command line ----------------------------------------------------------

// One argument quoted the way CommandLineToArgvW and the C runtime read it.
std::wstring quoted(const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring result = L"\"";
    for (size_t i = 0;; ++i) {
        size_t backslashes = 0;
        while (i < argument.size() && argument[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == argument.size()) {
            result.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[i] == L'"') {
            result.append(backslashes * 2 + 1, L'\\');
            result += L'"';
        } else {
            result.append(backslashes, L'\\');
            result += argument[i];
        }
    }
    return result + L"\"";
}

// ---- The code written into the program ---------------------------------------------

// Machine code (x86-64) that runs in place of the program's entry point:
//
//     push rcx                    ; the entry point's argument (the PEB)
//     push rbx
//     sub  rsp, 0x28              ; shadow space, stack aligned to 16
//     for each DLL to load, numbered n:
//       mov  ebx, n
//       mov  rcx, <path>
//       xor  edx, edx
//       mov  r8d, LOAD_WITH_ALTERED_SEARCH_PATH
//       mov  rax, LoadLibraryExW
//       call rax
//       test rax, rax
//       jz   failed
//     add  rsp, 0x28
//     pop  rbx
//     pop  rcx
//     mov  rax, <the program's entry point>
//     jmp  rax
//   failed:                       ; exit code: base | n << 12 | error & 0xfff
//     mov  rax, GetLastError
//     call rax
//     mov  ecx, eax
//     and  ecx, 0xfff
//     shl  ebx, 12
//     or   ecx, ebx
//     or   ecx, kPreloadFailedBase
//     mov  rax, ExitProcess
//     call rax
//
// kernel32.dll lies at the same address in every process of a session, so
// this process's addresses of its functions hold in the program too.
class Code
{
public:
    void bytes(std::initializer_list<unsigned char> list) { m_code.insert(m_code.end(), list); }
    void imm64(ULONG_PTR value)
    {
        for (int i = 0; i < 8; ++i)
            m_code.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
    void imm32(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            m_code.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
    // mov rax, address; call rax
    void call(ULONG_PTR address)
    {
        bytes({0x48, 0xB8});
        imm64(address);
        bytes({0xFF, 0xD0});
    }
    size_t size() const { return m_code.size(); }
    void patchRel8(size_t at, size_t target) { m_code[at] = static_cast<unsigned char>(target - (at + 1)); }
    const std::vector<unsigned char> &data() const { return m_code; }

private:
    std::vector<unsigned char> m_code;
};

bool loadBeforeEntry(const PROCESS_INFORMATION &process, const std::vector<std::wstring> &dlls,
                     std::wstring *error)
{
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    if (!GetThreadContext(process.hThread, &context)) {
        *error = L"cannot read the program's start-up state (" + windowsError(GetLastError()) + L")";
        return false;
    }
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto loadLibrary = reinterpret_cast<ULONG_PTR>(GetProcAddress(kernel32, "LoadLibraryExW"));
    const auto lastError = reinterpret_cast<ULONG_PTR>(GetProcAddress(kernel32, "GetLastError"));
    const auto exitProcess = reinterpret_cast<ULONG_PTR>(GetProcAddress(kernel32, "ExitProcess"));
    const ULONG_PTR entry = context.Rcx;

    // The block: the code, then the DLL paths (UTF-16, each ending in 0).
    size_t pathsSize = 0;
    for (const std::wstring &dll : dlls)
        pathsSize += (dll.size() + 1) * sizeof(wchar_t);
    const size_t reserve = 4096 + pathsSize;
    auto *remote = static_cast<unsigned char *>(
        VirtualAllocEx(process.hProcess, nullptr, reserve, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
    if (!remote) {
        *error = L"cannot write into the program (" + windowsError(GetLastError()) + L")";
        return false;
    }
    const size_t pathsAt = 2048;
    std::vector<unsigned char> block(reserve, 0);
    std::vector<ULONG_PTR> pathAddresses;
    size_t at = pathsAt;
    for (const std::wstring &dll : dlls) {
        pathAddresses.push_back(reinterpret_cast<ULONG_PTR>(remote + at));
        std::memcpy(block.data() + at, dll.c_str(), (dll.size() + 1) * sizeof(wchar_t));
        at += (dll.size() + 1) * sizeof(wchar_t);
    }

    Code code;
    code.bytes({0x51});                    // push rcx
    code.bytes({0x53});                    // push rbx
    code.bytes({0x48, 0x83, 0xEC, 0x28});  // sub rsp, 0x28
    std::vector<size_t> jumpsToFailed;
    DWORD number = 0;
    for (ULONG_PTR path : pathAddresses) {
        code.bytes({0xBB});  // mov ebx, imm32
        code.imm32(number++);
        code.bytes({0x48, 0xB9});  // mov rcx, imm64
        code.imm64(path);
        code.bytes({0x31, 0xD2});  // xor edx, edx
        code.bytes({0x41, 0xB8});  // mov r8d, imm32
        code.imm32(LOAD_WITH_ALTERED_SEARCH_PATH);
        code.call(loadLibrary);
        code.bytes({0x48, 0x85, 0xC0});  // test rax, rax
        code.bytes({0x74, 0x00});        // jz failed (patched below)
        jumpsToFailed.push_back(code.size() - 1);
    }
    code.bytes({0x48, 0x83, 0xC4, 0x28});  // add rsp, 0x28
    code.bytes({0x5B});                    // pop rbx
    code.bytes({0x59});                    // pop rcx
    code.bytes({0x48, 0xB8});              // mov rax, imm64
    code.imm64(entry);
    code.bytes({0xFF, 0xE0});  // jmp rax
    const size_t failed = code.size();
    code.call(lastError);
    code.bytes({0x89, 0xC1});  // mov ecx, eax
    code.bytes({0x81, 0xE1});  // and ecx, imm32
    code.imm32(0xFFF);
    code.bytes({0xC1, 0xE3, 0x0C});  // shl ebx, 12
    code.bytes({0x09, 0xD9});        // or ecx, ebx
    code.bytes({0x81, 0xC9});        // or ecx, imm32
    code.imm32(kPreloadFailedBase);
    code.call(exitProcess);
    code.bytes({0xCC});        // int3: ExitProcess does not return
    for (size_t jump : jumpsToFailed)
        code.patchRel8(jump, failed);
    if (code.size() > pathsAt || dlls.size() > 16) {
        *error = L"too many DLLs to load";
        return false;
    }
    std::memcpy(block.data(), code.data().data(), code.size());

    SIZE_T written = 0;
    if (!WriteProcessMemory(process.hProcess, remote, block.data(), block.size(), &written)
        || written != block.size()) {
        *error = L"cannot write into the program (" + windowsError(GetLastError()) + L")";
        return false;
    }
    FlushInstructionCache(process.hProcess, remote, code.size());
    context.Rcx = reinterpret_cast<ULONG_PTR>(remote);
    if (!SetThreadContext(process.hThread, &context)) {
        *error = L"cannot change the program's start-up state (" + windowsError(GetLastError()) + L")";
        return false;
    }
    return true;
}

// Standard handles handed to the program: this process's own, inheritable.
HANDLE inheritable(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE
        || !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                            DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    std::wstring settings;
    std::wstring output;
    std::wstring trace;
    bool showLocations = false;
    int first = 1;
    while (first < argc) {
        const std::wstring option = argv[first];
        auto value = [&](std::wstring *target) {
            if (first + 1 >= argc)
                return false;
            *target = argv[first + 1];
            first += 2;
            return true;
        };
        if (option == L"--settings") {
            if (!value(&settings))
                return usage();
        } else if (option == L"--output") {
            if (!value(&output))
                return usage();
        } else if (option == L"--trace") {
            if (!value(&trace))
                return usage();
        } else if (option == L"--show-locations") {
            showLocations = true;
            ++first;
        } else if (option == L"--") {
            ++first;
            break;
        } else if (option == L"-h" || option == L"--help" || option == L"/?") {
            return usage();
        } else if (option.size() > 1 && option[0] == L'-' && option[1] == L'-') {
            message(L"unknown option " + option);
            return usage();
        } else {
            break;
        }
    }
    if (first >= argc)
        return usage();

    const std::wstring programArgument = argv[first];
    const std::wstring program = findProgram(programArgument);
    if (program.empty()) {
        message(programArgument + L": no such program");
        return 2;
    }

    // What the program is, before anything runs.
    const ProgramImage image = readImage(program);
    if (!image.readable) {
        message(program + L": cannot be read (" + windowsError(GetLastError()) + L")");
        return 2;
    }
    if (!image.windowsProgram) {
        message(program + L": not a Windows program (no PE header)");
        return 2;
    }
    if (image.machine == IMAGE_FILE_MACHINE_I386) {
        message(program + L": a 32-bit program; userlog-run.exe and the library are 64-bit (x64)"
                L" and can only be loaded into a 64-bit build of the program");
        return 2;
    }
    if (image.machine != IMAGE_FILE_MACHINE_AMD64) {
        wchar_t machine[16];
        swprintf(machine, 16, L"0x%04x", image.machine);
        message(program + L": a program for another processor (machine " + machine
                + L"); the library is built for x64");
        return 2;
    }
    if (!imports(image, "qt5core.dll")) {
        if (imports(image, "qt5cored.dll")) {
            message(program + L": built against a debug Qt 5 (Qt5Cored.dll); the library is built"
                    L" against the release Qt5Core.dll and cannot share a process with a debug Qt");
        } else if (imports(image, "qt6core.dll") || imports(image, "qt6cored.dll")) {
            message(program + L": a Qt 6 program (Qt6Core.dll); this library is built for Qt 5");
        } else {
            message(program + L": no Qt 5 program (it does not load Qt5Core.dll); nothing to record");
        }
        return 2;
    }
    if (!imports(image, "qt5widgets.dll"))
        message(program + L": loads no Qt5Widgets.dll; the library records Qt Widgets programs"
                L" only, so it will likely record nothing");

    // The preload and the library.
    wchar_t self[MAX_PATH * 4];
    const DWORD selfLength = GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::wstring here = folderOf(std::wstring(self, selfLength));
    auto locate = [&](const wchar_t *variable, const wchar_t *name) {
        std::wstring path = environment(variable);
        if (!path.empty())
            return isFile(path) ? fullPath(path) : std::wstring();
        for (const std::wstring &candidate : {here + L"\\" + name, folderOf(here) + L"\\" + name}) {
            if (isFile(candidate))
                return fullPath(candidate);
        }
        return std::wstring();
    };
    const std::wstring preload = locate(L"USERLOG_PRELOAD", L"userlog-preload.dll");
    const std::wstring library = locate(L"USERLOG_LIBRARY", L"TRVUserActionLog.dll");
    if (preload.empty() || library.empty()) {
        message(L"userlog-preload.dll or TRVUserActionLog.dll not found next to userlog-run.exe"
                L" or in its parent folder; set USERLOG_PRELOAD and USERLOG_LIBRARY");
        return 2;
    }
    std::vector<std::wstring> dlls;
    const std::wstring callerPreload = environment(L"USERLOG_RUN_PRELOAD");
    for (size_t start = 0; start < callerPreload.size();) {
        size_t end = callerPreload.find(L';', start);
        if (end == std::wstring::npos)
            end = callerPreload.size();
        if (end > start)
            dlls.push_back(fullPath(callerPreload.substr(start, end - start)));
        start = end + 1;
    }
    dlls.push_back(preload);

    // What the preload reads, as the Linux script hands it over.
    SetEnvironmentVariableW(L"USERLOG_LIBRARY", library.c_str());
    if (!settings.empty())
        SetEnvironmentVariableW(L"USERLOG_SETTINGS", fullPath(settings).c_str());
    if (!output.empty())
        SetEnvironmentVariableW(L"USERLOG_OUTPUT", fullPath(output).c_str());
    if (!trace.empty())
        SetEnvironmentVariableW(L"USERLOG_TRACE", fullPath(trace).c_str());
    std::wstring rules = L"userlog.trace.debug=false;userlog.delivery.debug=false";
    const std::wstring callerRules = environment(L"QT_LOGGING_RULES");
    if (!callerRules.empty())
        rules += L";" + callerRules;
    if (showLocations)
        rules += L";userlog.delivery.debug=true";
    SetEnvironmentVariableW(L"QT_LOGGING_RULES", rules.c_str());
    // A GUI program without a console sends Qt's messages to the debugger;
    // the delivery lines (and the records, without --output) come here.
    if (environment(L"QT_FORCE_STDERR_LOGGING").empty())
        SetEnvironmentVariableW(L"QT_FORCE_STDERR_LOGGING", L"1");

    std::wstring commandLine = quoted(program);
    for (int i = first + 1; i < argc; ++i)
        commandLine += L" " + quoted(argv[i]);
    std::vector<wchar_t> commandBuffer(commandLine.begin(), commandLine.end());
    commandBuffer.push_back(0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = inheritable(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandBuffer.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        const DWORD code = GetLastError();
        message(program + L": cannot be started (" + windowsError(code) + L")");
        return 2;
    }
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle)
            CloseHandle(handle);
    }

    // The program ends with this launcher: killing userlog-run.exe kills it.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE
            | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
        if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)
            || !AssignProcessToJobObject(job, process.hProcess)) {
            CloseHandle(job);
            job = nullptr;
        }
    }

    // The preload sets this event once Qt called its start-up function,
    // that is once the program constructed its application object.
    const std::wstring eventName = L"Local\\userlog-run-" + std::to_wstring(process.dwProcessId);
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());

    std::wstring error;
    if (!loadBeforeEntry(process, dlls, &error)) {
        TerminateProcess(process.hProcess, 1);
        message(program + L": " + error);
        return 2;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    const bool appMade = started && WaitForSingleObject(started, 0) == WAIT_OBJECT_0;
    if ((exitCode & 0xFFFF0000u) == kPreloadFailedBase) {
        const size_t failed = (exitCode >> 12) & 0xFu;
        message(program + L": " + (failed < dlls.size() ? dlls[failed] : std::wstring(L"a DLL"))
                + L" could not be loaded into the program, which was stopped ("
                + windowsError(exitCode & 0xFFFu) + L")");
        return 2;
    }
    if (!appMade) {
        message(program + L": ended (exit code " + std::to_wstring(exitCode)
                + L") before it constructed its QApplication: the library was never loaded");
    }
    CloseHandle(process.hProcess);
    if (started)
        CloseHandle(started);
    if (job)
        CloseHandle(job);
    return static_cast<int>(exitCode);
}
