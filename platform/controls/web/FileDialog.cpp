// Saving a file on the page: the browser's download in place of a save dialog (PageSystem.js).

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace WebBackend;

std::optional<std::string>& WebBackend::SaveAnswer()
{
    static std::optional<std::string> answer;
    return answer;
}

// A tool's answer stands in for a desktop's dialog, which takes the format from the name typed;
// a person's download has no choice.
bool SaveDialogChoosesFormat() noexcept { return false; }

// The page cannot reach the user's files: the browser offers the contents as a download, to be
// saved where its settings say, and the page learns nothing of a cancel. A tool's answer takes
// the browser's place, and the format of its path is the one written.
bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents)
{
    assert(!formats.empty());
    const std::string offered = WithFormatExtension(baseName, formats, 0);
    const std::optional<std::string>& answer = SaveAnswer();
    const std::vector<std::uint8_t> bytes = contents(answer ? FormatOfPath(*answer, formats, 0) : 0);
    page_save_file(offered.data(), offered.size(), bytes.data(), bytes.size());
    return !answer || !answer->empty();
}
