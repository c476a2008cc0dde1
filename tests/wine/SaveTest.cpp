// The chart saved through the system's Save As dialog, in the running program under Wine: the
// dialog offered from the keyboard and the chart's menu, the picture written where the user
// says, and a failed write reported and leaving nothing behind.

#include "tests/wine/ReportTest.h"

namespace {

using namespace WineReport;

// --- The picture saved ----------------------------------------------------------------------

// While it lives, answers each dialog that the thread shows, from inside the dialog's own modal
// loop once the dialog has settled: `answer` acts on it as a person would.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND)> answer)
        : m_answer(std::move(answer))
    {
        current = this;
        m_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, Returned, nullptr, GetCurrentThreadId());
    }
    ~DialogAnswerer()
    {
        UnhookWindowsHookEx(m_hook);
        current = nullptr;
    }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;

private:
    static constexpr UINT_PTR Settled = 0x5E77;

    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && current != nullptr && call->message == WM_INITDIALOG && ClassName(call->hwnd) == "#32770")
            SetTimer(call->hwnd, Settled, 50, Answer);
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK Answer(HWND dialog, UINT, UINT_PTR timer, DWORD)
    {
        KillTimer(dialog, timer);
        if (current != nullptr)
            current->m_answer(dialog);
    }

    static inline DialogAnswerer* current = nullptr;
    std::function<void(HWND)> m_answer;
    HHOOK m_hook = nullptr;
};

void PressButton(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

std::wstring FolderOfTheSaveDialog(HWND dialog)
{
    std::array<wchar_t, MAX_PATH> folder{};
    SendMessageW(dialog, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    return folder.data();
}

std::wstring FileNameOfTheSaveDialog(HWND dialog)
{
    std::array<wchar_t, MAX_PATH> name{};
    SendMessageW(dialog, CDM_GETSPEC, name.size(), reinterpret_cast<LPARAM>(name.data()));
    return name.data();
}

// Types `path` as the file's name and presses Save.
void SaveAs(HWND dialog, const std::wstring& path)
{
    HWND name = GetDlgItem(dialog, edt1);
    if (name == nullptr)
        name = GetDlgItem(dialog, cmb13);
    ASSERT_NE(name, nullptr) << "the dialog has no file name box";
    SetWindowTextW(name, path.c_str());
    PressButton(dialog, IDOK);
}

std::wstring KnownFolder(const KNOWNFOLDERID& known)
{
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(known, 0, nullptr, &path)))
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

bool SameFolder(std::wstring a, std::wstring b)
{
    for (std::wstring* path : {&a, &b})
        while (!path->empty() && path->back() == L'\\')
            path->pop_back();
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

std::vector<std::uint8_t> FileBytes(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    std::array<std::uint8_t, 4096> chunk{};
    DWORD read = 0;
    while (ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    CloseHandle(file);
    return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16
           | static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

class SaveTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        std::array<wchar_t, MAX_PATH> temporary{};
        GetTempPathW(static_cast<DWORD>(temporary.size()), temporary.data());
        m_folder = std::wstring(temporary.data()) + L"save-test-" + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(m_folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override
    {
        for (const wchar_t* name : {L"\\chart.png", L"\\chart.png.partial", L"\\kept.png", L"\\kept.png.partial"}) {
            SetFileAttributesW((m_folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW((m_folder + name).c_str());
        }
        RemoveDirectoryW(m_folder.c_str());
        ReportTest::TearDown();
    }

    std::wstring m_folder;
};

// «Сохранить рисунок…» in the chart's menu opens the same dialog; cancelled, it writes nothing
// and reports nothing.
TEST_F(SaveTest, TheChartsMenuOpensTheSaveAsDialogToo)
{
    Calculate("2");
    std::vector<std::string> dialogs;
    const DialogAnswerer answerer([&](HWND dialog) {
        dialogs.push_back(WindowText(dialog));
        PressButton(dialog, GetDlgItem(dialog, 0xFFFF) != nullptr ? IDOK : IDCANCEL);
    });
    const MenuChooser chooser(2);
    OpenChartsMenu();
    EXPECT_EQ(chooser.Items(), ChartsMenu);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Сохранить как"}) << "the dialog, and no error box after it";
}

// Ctrl+S offers "График.png" in the user's pictures folder, and writes the chart with its axis
// texts there as a PNG of that part of the window's size.
TEST_F(SaveTest, CtrlSOffersThePictureInThePicturesFolderAndSavesItWhereTheUserSays)
{
    Calculate("2");
    const std::wstring path = m_folder + L"\\chart.png";
    std::wstring title;
    std::wstring folder;
    std::wstring offered;
    std::vector<std::string> boxes;
    const DialogAnswerer answerer([&](HWND dialog) {
        if (GetDlgItem(dialog, 0xFFFF) != nullptr) {  // a message box
            boxes.push_back(WindowText(GetDlgItem(dialog, 0xFFFF)));
            PressButton(dialog, IDOK);
            return;
        }
        title = ToWide(WindowText(dialog));
        folder = FolderOfTheSaveDialog(dialog);
        offered = FileNameOfTheSaveDialog(dialog);
        SaveAs(dialog, path);
    });
    Press('S', false, true);
    ASSERT_TRUE(Within(5000, [&] { return !title.empty(); })) << "no dialog";
    EXPECT_EQ(FromWide(title), "Сохранить как");
    EXPECT_EQ(FromWide(offered), "График.png");
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(SameFolder(folder, pictures)) << FromWide(folder) << " is not " << FromWide(pictures);
    ASSERT_TRUE(Within(5000, [&] { return Exists(path); }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    const std::vector<std::uint8_t> png = FileBytes(path);
    ASSERT_GE(png.size(), 24u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), static_cast<std::uint32_t>(ChartWithAxisTexts.width));
    EXPECT_EQ(BigEndian(png, 20), static_cast<std::uint32_t>(ChartWithAxisTexts.height));
    EXPECT_FALSE(Exists(path + L".partial"));
}

// A file that cannot be replaced, held open by another program that lets nobody change it: the
// error box says so, naming it, and the file keeps what it held, with nothing written beside it.
TEST_F(SaveTest, AFailedWriteIsReportedInTheErrorBoxAndLeavesNoPartialFile)
{
    Calculate("2");
    const std::wstring path = m_folder + L"\\kept.png";
    {
        std::ofstream kept(path.c_str(), std::ios::binary);
        kept << "kept";
    }
    // Shared for reading only: neither written, nor replaced, nor deleted while it is open.
    std::unique_ptr<void, decltype(&CloseHandle)> held(
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr), &CloseHandle);
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    std::vector<std::string> boxes;
    bool asked = false;
    const DialogAnswerer answerer([&](HWND dialog) {
        if (HWND message = GetDlgItem(dialog, 0xFFFF)) {
            if (GetDlgItem(dialog, IDYES) != nullptr) {  // "replace it?"
                asked = true;
                PressButton(dialog, IDYES);
                return;
            }
            boxes.push_back(WindowText(dialog) + "|" + WindowText(message));
            PressButton(dialog, IDOK);
            return;
        }
        SaveAs(dialog, path);
    });
    Press('S', false, true);
    ASSERT_TRUE(Within(5000, [&] { return !boxes.empty(); }))
        << "no error box; asked to replace it: " << asked << "; the file holds " << FileBytes(path).size() << " bytes";
    EXPECT_TRUE(asked) << "the dialog asks before replacing a file";
    ASSERT_EQ(boxes.size(), 1u);
    const std::string reported = std::string(TestTitle) + "|Не удалось сохранить файл «" + FromWide(path) + "»: ";
    EXPECT_EQ(boxes.front().rfind(reported, 0), 0u) << boxes.front();
    held.reset();
    const std::vector<std::uint8_t> kept = FileBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
    EXPECT_FALSE(Exists(path + L".partial"));
}

} // namespace
