// The child process on Windows: started with CreateProcessW on a command
// line that gives back each argument as it was, killed with
// TerminateProcess, reaped by waiting for its handle.
//
// Only the child's own standard handles are inherited, and only by it: a
// write end of one child's pipe held by another child would keep the pipe
// open after the first ended, and the test reading it would wait forever.
#include "tests/support/child_process.h"
#include "tests/support/windows_command_line.h"

#include "core/wide_text.h"
#include "core/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An inheritable copy of `handle`, or nullptr when it cannot be had.
HANDLE InheritableCopy(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

// Handles closed when the start is over, whether it worked or not.
struct THandles {
    std::vector<HANDLE> Owned;
    HANDLE Keep(HANDLE handle)
    {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
            Owned.push_back(handle);
        return handle;
    }
    ~THandles()
    {
        for (HANDLE handle : Owned)
            ::CloseHandle(handle);
    }
};

[[noreturn]] void Fail(const char* what)
{
    throw std::runtime_error(std::string(what) + " failed with error " + std::to_string(::GetLastError()));
}

}  // namespace

struct TChildProcess::TImpl {
    HANDLE Process = nullptr;
    bool Killed = false;
    bool Reaped = false;
    int Status = -1;
};

TChildProcess::TChildProcess(const std::string& program, std::vector<std::string> arguments, TChildOutput output)
    : Impl_(std::make_unique<TImpl>())
{
    const std::wstring application = Widen(program);
    std::wstring commandLine = WindowsCommandLine(program, arguments);

    THandles handles;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE null = handles.Keep(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (null == INVALID_HANDLE_VALUE)
        Fail("CreateFileW(NUL)");
    // The list of inherited handles must not name one twice.
    std::vector<HANDLE> inherited{null};
    HANDLE readEnd = nullptr;
    HANDLE out = null;
    HANDLE err = null;
    if (output == TChildOutput::Piped) {
        // Made uninheritable; only the child's copy of the write end is.
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&readEnd, &writeEnd, nullptr, 0))
            Fail("CreatePipe");
        handles.Keep(writeEnd);
        out = handles.Keep(InheritableCopy(writeEnd));
        if (out == nullptr) {
            ::CloseHandle(readEnd);
            Fail("DuplicateHandle");
        }
        inherited.push_back(out);
        // Standard error stays the test's own, where there is one.
        if (HANDLE ownErr = handles.Keep(InheritableCopy(::GetStdHandle(STD_ERROR_HANDLE)))) {
            err = ownErr;
            inherited.push_back(err);
        }
    }

    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributeBuffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeBuffer.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        if (readEnd != nullptr)
            ::CloseHandle(readEnd);
        Fail("InitializeProcThreadAttributeList");
    }
    // Where the list cannot be set, the copies made above are still the
    // only inheritable handles this start makes.
    const bool listed = ::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                                    inherited.size() * sizeof(HANDLE), nullptr, nullptr) != 0;
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null;
    startup.StartupInfo.hStdOutput = out;
    startup.StartupInfo.hStdError = err;
    startup.lpAttributeList = listed ? attributes : nullptr;
    PROCESS_INFORMATION started{};
    const BOOL created = ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          listed ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr, nullptr,
                                          &startup.StartupInfo, &started);
    const DWORD createError = ::GetLastError();
    ::DeleteProcThreadAttributeList(attributes);
    if (!created) {
        if (readEnd != nullptr)
            ::CloseHandle(readEnd);
        ::SetLastError(createError);
        Fail("CreateProcessW");
    }
    ::CloseHandle(started.hThread);
    Impl_->Process = started.hProcess;
    if (readEnd != nullptr) {
        // Text mode, as the child writes its standard output.
        const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(readEnd), _O_RDONLY | _O_TEXT);
        if (descriptor < 0)
            ::CloseHandle(readEnd);
        else if ((Output_ = ::_fdopen(descriptor, "r")) == nullptr)
            ::_close(descriptor);
        if (Output_ == nullptr) {
            // No destructor runs for an object whose constructor threw.
            ::TerminateProcess(Impl_->Process, 1);
            ::WaitForSingleObject(Impl_->Process, INFINITE);
            ::CloseHandle(Impl_->Process);
            throw std::runtime_error("the child's output cannot be read as a stream");
        }
    }
}

TChildProcess::~TChildProcess()
{
    if (!Impl_->Reaped) {
        Kill();
        Wait();
    }
    ::CloseHandle(Impl_->Process);
    if (Output_ != nullptr)
        std::fclose(Output_);
}

void TChildProcess::Kill()
{
    // A child that has ended by itself keeps its status.
    if (!Impl_->Reaped && ::WaitForSingleObject(Impl_->Process, 0) == WAIT_TIMEOUT &&
        ::TerminateProcess(Impl_->Process, 1))
        Impl_->Killed = true;
}

int TChildProcess::Wait()
{
    if (!Impl_->Reaped) {
        ::WaitForSingleObject(Impl_->Process, INFINITE);
        DWORD status = 0;
        if (!Impl_->Killed && ::GetExitCodeProcess(Impl_->Process, &status))
            Impl_->Status = static_cast<int>(status);
        Impl_->Reaped = true;
    }
    return Impl_->Status;
}
