// Saving a file where the user says, in the system's Save As dialog, whole or not at all.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <commdlg.h>
#include <shtypes.h>
// The known folders' identifiers defined here: the uuid library would bring 40 KB of identifiers
// with the two that the file dialog needs.
#include <initguid.h>
#include <knownfolders.h>

#include <algorithm>
#include <cwchar>
#include <span>
#include <string>

namespace {

std::string SystemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : FromWide(text);
}

// Written whole beside the target, then put in its place: a failure leaves no partial file and
// an existing one as it was.
void WriteWhole(const std::wstring& path, std::span<const std::uint8_t> contents)
{
    const std::wstring partial = path + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    std::size_t written = 0;
    while (error == ERROR_SUCCESS && written < contents.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(file, contents.data() + written, chunk, &done, nullptr) || done == 0)
            error = GetLastError();
        written += done;
    }
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file))
        error = GetLastError();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (error == ERROR_SUCCESS && !MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error != ERROR_SUCCESS) {
        DeleteFileW(partial.c_str());
        throw EFileError(SaveFailedMessage(FromWide(path), SystemMessage(error)));
    }
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Where the user keeps pictures, or the user's own folder where there is no such folder; empty
// when the system names neither. The shell is loaded with the dialog that needs it, not at start.
std::wstring PicturesFolder()
{
    using KnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    static HMODULE shell = LoadLibraryW(L"shell32.dll");
    const auto knownFolderPath = shell != nullptr ? reinterpret_cast<KnownFolderPath>(reinterpret_cast<void*>(
                                                        GetProcAddress(shell, "SHGetKnownFolderPath")))
                                                  : nullptr;
    if (knownFolderPath == nullptr)
        return {};
    for (const KNOWNFOLDERID* known : {&FOLDERID_Pictures, &FOLDERID_Profile}) {
        PWSTR path = nullptr;
        const HRESULT found = knownFolderPath(*known, 0, nullptr, &path);
        const std::wstring folder = SUCCEEDED(found) && path != nullptr ? std::wstring(path) : std::wstring();
        CoTaskMemFree(path);
        if (!folder.empty() && IsFolder(folder))
            return folder;
    }
    return {};
}

} // namespace

bool SaveFileAs(std::string_view suggestedName, std::span<const std::uint8_t> contents)
{
    const std::wstring suggested = ToWide(suggestedName);
    std::wstring path(std::max<std::size_t>(suggested.size() + 1, 32768), L'\0');
    std::copy(suggested.begin(), suggested.end(), path.begin());
    // "PNG (*.png)", "*.png", from the suggested name's extension; the lists end in two nulls.
    std::wstring filter;
    std::wstring extension;
    if (const std::size_t dot = suggested.rfind(L'.'); dot != std::wstring::npos && dot + 1 < suggested.size()) {
        extension = suggested.substr(dot + 1);
        std::wstring upper = extension;
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        filter = upper + L" (*." + extension + L")" + L'\0' + L"*." + extension + L'\0';
    }
    filter += L'\0';
    const std::wstring title = ToWide(SaveDialogTitle);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Application != nullptr && Application->MainForm() != nullptr && Application->MainForm()->Visible()
                           ? Application->MainForm()->GetNative().window
                           : nullptr;
    dialog.lpstrFilter = extension.empty() ? nullptr : filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    // Offered in the pictures folder; from then on the system offers the folder last saved in.
    const std::wstring folder = PicturesFolder();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // The common dialogs bring half the shell's libraries with them: loaded on the first use, not
    // at every start.
    using SaveDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
    static HMODULE dialogs = LoadLibraryW(L"comdlg32.dll");
    const auto getSaveFileName = dialogs != nullptr
                                     ? reinterpret_cast<SaveDialog>(reinterpret_cast<void*>(GetProcAddress(dialogs, "GetSaveFileNameW")))
                                     : nullptr;
    if (getSaveFileName == nullptr)
        throw EFileError(SaveDialogFailedMessage(SystemMessage(GetLastError())));
    if (!getSaveFileName(&dialog))
        return false;
    path.resize(std::wcslen(path.c_str()));
    WriteWhole(path, contents);
    return true;
}
