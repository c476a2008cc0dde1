// What every backend's automation shares: the print dialog's answer, which each backend only
// hands on to its printing (AnswerPrintDialogs).

#include "platform/controls/Automation.h"

#include <utility>

namespace Automation {

PrintDialogAnswer::PrintDialogAnswer(std::string path)
    : m_path(std::move(path))
{
    AnswerPrintDialogs(&m_path);
}

PrintDialogAnswer::~PrintDialogAnswer() { AnswerPrintDialogs(nullptr); }

} // namespace Automation
