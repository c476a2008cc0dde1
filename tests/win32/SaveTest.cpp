// The chart for a report saved through the system's Save As dialog and copied, in the running
// program under Wine: the dialog offered from the keyboard and the chart's menu with both
// formats, the picture written where the user says in the format chosen, the same picture on the
// clipboard, and a failed write reported and leaving nothing behind.

#include "tests/win32/ReportTest.h"

#include "platform/canvas/Png.h"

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
        // The file dialog's hook has a dialog of its own inside the dialog, which is not one.
        if (code == HC_ACTION && current != nullptr && call->message == WM_INITDIALOG && ClassName(call->hwnd) == "#32770"
            && (GetWindowLongPtrW(call->hwnd, GWL_STYLE) & WS_CHILD) == 0)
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

// The kinds of file the dialog offers, as its list of them shows them.
std::vector<std::string> FileTypesOfTheSaveDialog(HWND dialog)
{
    std::vector<std::string> types;
    HWND list = GetDlgItem(dialog, cmb1);
    const auto count = list != nullptr ? SendMessageW(list, CB_GETCOUNT, 0, 0) : 0;
    for (WPARAM i = 0; static_cast<LRESULT>(i) < count; ++i) {
        std::wstring item(static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0), 0)) + 1, L'\0');
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        types.push_back(FromWide(item.c_str()));
    }
    return types;
}

// Picks the kind of file `index` in the dialog's list, as a person does with the mouse.
void ChooseFileType(HWND dialog, int index)
{
    HWND list = GetDlgItem(dialog, cmb1);
    ASSERT_NE(list, nullptr) << "the dialog has no list of file types";
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(list));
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
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((m_folder + L"\\*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found)) {
            const std::wstring path = m_folder + L"\\" + found.cFileName;
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        RemoveDirectoryW(m_folder.c_str());
        ReportTest::TearDown();
    }

    // The files the folder holds, by name.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((m_folder + L"\\*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(FromWide(found.cFileName));
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        std::ranges::sort(names);
        return names;
    }

    std::wstring m_folder;
    Recorded m_recorded;
};

// «Сохранить рисунок…» in the chart's menu opens the same dialog; cancelled, it writes nothing
// and reports nothing.
TEST_F(SaveTest, TheChartsMenuOpensTheSaveAsDialogToo)
{
    m_recorded.Calculate("2");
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

// Ctrl+S offers «График.png» in the user's pictures folder, PNG and SVG as its kinds of file, and
// writes the chart for a report there as a PNG at the window's scale: the chart's raster pixel
// for pixel, the texts around it with the last axis value whole, and the legend. Copied, the
// chart is the same picture.
TEST_F(SaveTest, CtrlSOffersThePictureInThePicturesFolderAndSavesItWhereTheUserSays)
{
    m_recorded.Calculate("2", "1", "2");
    m_recorded.Calculate("0,5");
    const std::wstring path = m_folder + L"\\отчёт.png";
    std::wstring title;
    std::wstring folder;
    std::wstring offered;
    std::vector<std::string> types;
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
        types = FileTypesOfTheSaveDialog(dialog);
        SaveAs(dialog, path);
    });
    Press('S', false, true);
    ASSERT_TRUE(Within(5000, [&] { return !title.empty(); })) << "no dialog";
    EXPECT_EQ(FromWide(title), "Сохранить как");
    EXPECT_EQ(FromWide(offered), "График.png");
    EXPECT_EQ(types, (std::vector<std::string>{"Рисунок PNG (*.png)", "Рисунок SVG (*.svg)"}));
    const std::wstring pictures = KnownFolder(FOLDERID_Pictures);
    ASSERT_FALSE(pictures.empty());
    EXPECT_TRUE(SameFolder(folder, pictures)) << FromWide(folder) << " is not " << FromWide(pictures);
    ASSERT_TRUE(Within(5000, [&] { return Exists(path); }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Files(), std::vector<std::string>{"отчёт.png"}) << "nothing written beside it";

    // The picture as the window composes it, at the window's scale.
    const int scale = ReportScale(Form1->ScreenScale());
    const TRaster picture = RenderReportPicture(m_recorded.Picture(), scale);
    EXPECT_EQ(FileBytes(path), EncodePng(picture));
    // As wide as 33,3333333333333 after x = 641 needs, at 7 pixels a character: 641 + 16 * 7 + 4;
    // two legend rows of curves and one of the times, 16 pixels each, from y = 248.
    ASSERT_EQ(picture.Width(), (641 + 16 * 7 + 4 - 224) * scale);
    ASSERT_EQ(picture.Height(), (248 + 3 * 16 + 4) * scale);
    // The chart at (242, 34) of the window stands at (18, 20), each pixel a block of the scale's.
    const TRaster& chart = Form1->Image1->Raster();
    for (int y = 0; y < chart.Height(); ++y)
        for (int x = 0; x < chart.Width(); ++x)
            ASSERT_EQ(picture.Pixel((18 + x) * scale + scale - 1, (20 + y) * scale + scale - 1), chart.Pixel(x, y)) << x << ", " << y;
    // The tick "1,0" at (226, 27) of the window; the last axis value beyond the window's edge at
    // x = 707, which cut it there; the legend's samples, black for k = 2 and green for k = 0,5,
    // each with its text beside it.
    EXPECT_GT(DarkPixels(picture, {2, 13, 17, 26}, scale), 10);
    EXPECT_GT(DarkPixels(picture, {707 - 224, 226, 707 - 224 + 40, 239}, scale), 0) << "the last axis value is cut";
    EXPECT_EQ(picture.Pixel(30 * scale, (248 + 6) * scale), clBlack);
    EXPECT_EQ(picture.Pixel(30 * scale, (248 + 16 + 6) * scale), clGreen);
    EXPECT_GT(DarkPixels(picture, {48, 248, 168, 261}, scale), 20) << "no text beside the black sample";
    EXPECT_GT(DarkPixels(picture, {48, 264, 168, 277}, scale), 20) << "no text beside the green sample";
    EXPECT_GT(DarkPixels(picture, {18, 280, 138, 293}, scale), 20) << "no t1 and t2";

    // Copied with the chart's copy key and its menu's «Копировать»: the same picture.
    Form1->Image1->SetFocus();
    Pump(20);
    ASSERT_TRUE(Form1->Image1->Focused());
    SetClipboard(L"what the clipboard held");
    Press('C', false, true);
    std::optional<TRaster> copied = ClipboardPicture();
    ASSERT_TRUE(copied.has_value()) << "no bitmap on the clipboard";
    EXPECT_EQ(EncodePng(*copied), EncodePng(picture)) << "copied with Ctrl+C";
    SetClipboard(L"what the clipboard held");
    {
        const MenuChooser chooser(0);
        OpenChartsMenu();
    }
    copied = ClipboardPicture();
    ASSERT_TRUE(copied.has_value()) << "no bitmap on the clipboard";
    EXPECT_EQ(EncodePng(*copied), EncodePng(picture)) << "copied from the menu";
}

// The file's format is its name's extension, whatever its case, or else the kind of file chosen
// in the dialog; choosing SVG offers «График.svg», and the default extension follows the choice.
TEST_F(SaveTest, TheFileIsWrittenInTheFormatOfItsNameOrElseOfTheKindChosen)
{
    m_recorded.Calculate("2", "1", "2");
    m_recorded.Calculate("1");
    enum class Format { Png, Svg };
    struct Row {
        int type;               // the kind of file chosen: 0 PNG, 1 SVG
        const wchar_t* typed;   // the name typed over the one offered
        const char* offered;    // what the dialog offers once the kind is chosen
        const char* written;    // the file's name in the folder
        Format format;
    };
    const Row rows[] = {
        {0, L"chart", "График.png", "chart.png", Format::Png},
        {1, L"chart", "График.svg", "chart.svg", Format::Svg},
        {0, L"Отчёт.SVG", "График.png", "Отчёт.SVG", Format::Svg},
        {1, L"chart.png", "График.svg", "chart.png", Format::Png},
    };
    const TReportPicture report = m_recorded.Picture();
    const std::vector<std::uint8_t> png = EncodePng(RenderReportPicture(report, ReportScale(Form1->ScreenScale())));
    const std::vector<std::uint8_t> svg = ChartReportSvg(report, m_recorded.Record());
    for (const Row& row : rows) {
        SCOPED_TRACE(FromWide(row.typed) + " with type " + std::to_string(row.type));
        std::string offered;
        bool answered = false;
        const DialogAnswerer answerer([&](HWND dialog) {
            ChooseFileType(dialog, row.type);
            offered = FromWide(FileNameOfTheSaveDialog(dialog));
            answered = true;
            SaveAs(dialog, m_folder + L"\\" + row.typed);
        });
        Press('S', false, true);
        ASSERT_TRUE(Within(5000, [&] { return answered && Exists(m_folder + L"\\" + ToWide(row.written)); }))
            << "no file " << row.written << "; the folder holds " << Files().size() << " files";
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(Files(), std::vector<std::string>{row.written});
        const std::vector<std::uint8_t> written = FileBytes(m_folder + L"\\" + ToWide(row.written));
        EXPECT_TRUE(written == (row.format == Format::Png ? png : svg))
            << "written as " << (written == png ? "PNG" : written == svg ? "SVG" : "neither");
        DeleteFileW((m_folder + L"\\" + ToWide(row.written)).c_str());
    }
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
