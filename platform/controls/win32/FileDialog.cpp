// Saving a file where the user says, in the system's Save As dialog, whole or not at all.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Conventions.h"

#include <commdlg.h>
#include <dlgs.h>
#include <shtypes.h>
// The known folders' identifiers defined here: the uuid library would bring 40 KB of identifiers
// with the two that the file dialog needs.
#include <initguid.h>
#include <knownfolders.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <span>
#include <string>

namespace Win32Backend {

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
void WriteFileWhole(const std::wstring& path, std::span<const std::uint8_t> contents)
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

} // namespace Win32Backend

using namespace Win32Backend;

namespace {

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

// What the dialog's hook needs to offer a name for each format.
struct Offer {
    std::string_view baseName;
    std::span<const TFileFormat> formats;
};

// The name in the dialog's name box for the format chosen: what it holds with that format's
// extension in place of another format's («График.png» becomes «График.svg»), the base name
// with it where the box is empty; a name of another extension, or none, is the person's own and
// stays. The default extension follows the format.
void OfferFormat(HWND dialog, const Offer& offer, std::size_t format)
{
    const std::wstring extension = ToWide(offer.formats[format].extension);
    SendMessageW(dialog, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension.c_str()));
    std::array<wchar_t, MAX_PATH> typed{};
    const LRESULT length = SendMessageW(dialog, CDM_GETSPEC, typed.size(), reinterpret_cast<LPARAM>(typed.data()));
    std::string name = length > 1 ? FromWide(typed.data()) : std::string();
    if (name.empty()) {
        name = WithFormatExtension(offer.baseName, offer.formats, format);
    } else if (FormatOfPath(name, offer.formats, offer.formats.size()) < offer.formats.size()) {
        name.erase(name.rfind('.'));
        name = WithFormatExtension(name, offer.formats, format);
    } else {
        return;
    }
    // An edit box in the older dialog, a combo box's in the newer one, which hides the other.
    const std::wstring wide = ToWide(name);
    for (const int id : {cmb13, edt1})
        if (HWND box = GetDlgItem(dialog, id); box != nullptr && IsWindowVisible(box))
            SetWindowTextW(box, wide.c_str());
}

// The hook's dialog is a child of the system's, which the messages to the dialog go to.
UINT_PTR CALLBACK SaveDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) noexcept
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(hook, GWLP_USERDATA, static_cast<LONG_PTR>(reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData));
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
        const auto* offer = reinterpret_cast<const Offer*>(GetWindowLongPtrW(hook, GWLP_USERDATA));
        if (notice->hdr.code == CDN_TYPECHANGE && offer != nullptr && notice->lpOFN->nFilterIndex >= 1
            && notice->lpOFN->nFilterIndex <= offer->formats.size())
            OfferFormat(GetParent(hook), *offer, notice->lpOFN->nFilterIndex - 1);
    }
    return 0;
}

// The common dialogs bring half the shell's libraries with them: loaded on the first use, not at
// every start.
template <typename Function>
Function DialogFunction(const char* name)
{
    static HMODULE dialogs = LoadLibraryW(L"comdlg32.dll");
    return dialogs != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dialogs, name))) : nullptr;
}

} // namespace

bool SaveDialogChoosesFormat() noexcept { return true; }

bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents)
{
    const std::wstring offered = ToWide(WithFormatExtension(baseName, formats, 0));
    std::wstring path(std::max<std::size_t>(offered.size() + 1, 32768), L'\0');
    std::copy(offered.begin(), offered.end(), path.begin());
    // "Рисунок PNG (*.png)", "*.png", and so on; the list ends in two nulls.
    std::wstring filter;
    for (const TFileFormat& format : formats) {
        const std::wstring extension = ToWide(format.extension);
        filter += ToWide(format.description) + L" (*." + extension + L")" + L'\0' + L"*." + extension + L'\0';
    }
    filter += L'\0';
    const std::wstring firstExtension = ToWide(formats.front().extension);
    const std::wstring title = ToWide(SaveDialogTitle);
    const Offer offer{baseName, formats};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Application != nullptr && Application->MainForm() != nullptr && Application->MainForm()->Visible()
                           ? Application->MainForm()->GetNative().window
                           : nullptr;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrTitle = title.c_str();
    // Offered in the pictures folder; from then on the system offers the folder last saved in.
    const std::wstring folder = PicturesFolder();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = firstExtension.c_str();
    // The hook hears of another format chosen, and offers its name.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK
                   | OFN_ENABLESIZING;
    dialog.lpfnHook = SaveDialogHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&offer);
    using SaveDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
    using DialogError = DWORD(WINAPI*)();
    const auto getSaveFileName = DialogFunction<SaveDialog>("GetSaveFileNameW");
    const auto dialogError = DialogFunction<DialogError>("CommDlgExtendedError");
    if (getSaveFileName == nullptr || dialogError == nullptr)
        throw EFileError(SaveDialogFailedMessage(SystemMessage(GetLastError())));
    if (!getSaveFileName(&dialog)) {
        // Cancelled, or the dialog could not be shown, which is no cancel.
        if (const DWORD error = dialogError(); error != 0)
            throw EFileError(SaveDialogFailedMessage("error " + std::to_string(error)));
        return false;
    }
    path.resize(std::wcslen(path.c_str()));
    const std::size_t chosen = dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= formats.size() ? dialog.nFilterIndex - 1 : 0;
    WriteFileWhole(path, contents(FormatOfPath(FromWide(path), formats, chosen)));
    return true;
}
