// Compiled with no toolkit on the include path: a neutral header that reaches for one fails the
// build here.

#include "platform/controls/Automation.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Conventions.h"
#include "platform/controls/ErrorReport.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Placement.h"
#include "platform/controls/Readability.h"
#include "platform/controls/Report.h"
