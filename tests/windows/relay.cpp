// SPDX-License-Identifier: GPL-3.0-or-later
// relay.exe PROGRAM.exe [ARGUMENTS...]: runs PROGRAM behind two anonymous Windows pipes,
// copies this process's standard input to the program's and the program's standard output
// to this process's, byte for byte as they come, and ends with the program's exit code.
//
// Under wine a Linux pipe on standard input is no Windows pipe (PeekNamedPipe fails on it),
// so a Windows program's input test cannot be tried from Linux directly; the tests put this
// between them and the exe. The end of this input closes the program's, as an interface's
// end does. The program's standard error is this process's own.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace {

constexpr int RELAY_FAILED = 125;

bool write_all(HANDLE to, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(to, data, size, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

int fail(const std::string& what) {
    const std::string text = "relay: " + what + " failed (error " + std::to_string(GetLastError()) + ")\n";
    write_all(GetStdHandle(STD_ERROR_HANDLE), text.data(), DWORD(text.size()));
    return RELAY_FAILED;
}

// One argument as the program's C runtime will split it again.
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else {
            if (c == '"') text.append(backslashes + 1, '\\');
            backslashes = 0;
        }
        text += c;
    }
    text.append(backslashes, '\\');
    return text + "\"";
}

// Copies standard input to the program until either side ends, then closes the program's
// input.
DWORD WINAPI copy_input(void* program_input) {
    const HANDLE to = static_cast<HANDLE>(program_input);
    const HANDLE from = GetStdHandle(STD_INPUT_HANDLE);
    static char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
        if (!write_all(to, buffer, got)) break;
    }
    CloseHandle(to);
    return 0;
}

// The size of standard input when it is a file (a script given with "< file"), else -1.
LONGLONG input_file_size() {
    const HANDLE from = GetStdHandle(STD_INPUT_HANDLE);
    LARGE_INTEGER size{};
    if (GetFileType(from) != FILE_TYPE_DISK || !GetFileSizeEx(from, &size)) return -1;
    return size.QuadPart;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return fail("usage: relay PROGRAM.exe [ARGUMENTS...];");
    }
    // The program's ends are inherited, this process's are not: a copy of the input's writing
    // end in the program would keep its input from ever ending.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE input_read, input_write, output_read, output_write, errors;
    // A file on standard input is the whole input, its end included, there before the program
    // starts; the program must find it so at its first look, not as the copying happens to
    // run. The pipe is made big enough to take it all before the program starts.
    const LONGLONG whole_input = input_file_size();
    const DWORD pipe_size = whole_input >= 0 && whole_input < (1 << 24) ? DWORD(whole_input) + 4096 : 0;
    if (!CreatePipe(&input_read, &input_write, &inherited, pipe_size) ||
        !CreatePipe(&output_read, &output_write, &inherited, 0))
        return fail("CreatePipe");
    SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_read, HANDLE_FLAG_INHERIT, 0);
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(), &errors, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        errors = nullptr;

    std::string command_line;
    for (int k = 1; k < argc; ++k) {
        if (k > 1) command_line += ' ';
        command_line += quoted(argv[k]);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = output_write;
    startup.hStdError = errors;

    // Windows does not end a child with its parent: the job takes the program down when this
    // process ends in any way, a test's kill included.
    const HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits))
        return fail("CreateJobObject");
    PROCESS_INFORMATION program{};
    if (!CreateProcessA(argv[1], command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &program))
        return fail(std::string("CreateProcess of ") + argv[1]);
    if (!AssignProcessToJobObject(job, program.hProcess)) {
        TerminateProcess(program.hProcess, RELAY_FAILED);
        return fail("AssignProcessToJobObject");
    }
    // Only the program holds its ends now, so each side sees the other's end at once.
    CloseHandle(input_read);
    CloseHandle(output_write);
    if (errors) CloseHandle(errors);

    const HANDLE copying = CreateThread(nullptr, 0, copy_input, input_write, 0, nullptr);
    if (!copying) {
        TerminateProcess(program.hProcess, RELAY_FAILED);
        return fail("CreateThread");
    }
    // A file is copied whole before the program runs (a pipe that still took too little
    // after a while lets the program start anyway rather than wait for ever).
    if (pipe_size > 0) WaitForSingleObject(copying, 10000);
    ResumeThread(program.hThread);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    static char buffer[1 << 16];
    // Once this output's reader has gone, the program's output is still taken, so that it
    // never blocks on a full pipe.
    bool forwarding = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(output_read, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
        if (forwarding) forwarding = write_all(out, buffer, got);
    }
    WaitForSingleObject(program.hProcess, INFINITE);
    DWORD code = RELAY_FAILED;
    GetExitCodeProcess(program.hProcess, &code);
    // The input thread may still wait for a line that never comes; ending the process ends it.
    ExitProcess(code);
}
