// The driver on a page: the same commands as the driver that reads a script on its standard
// input, each line given by the page that hosts it (index.html, host.js), which has the
// answer back. A test tool, not part of the program.

#include "tools/driver/Driver.h"

#include <string>

// Exported to the page by the link (CMakeLists.txt), which names them.
extern "C" const char* DriverAnswer(const char* line);
extern "C" const char* DriverTranscribe(const char* line);
extern "C" void DriverEnd();

// The answer to one line, until the next line comes. A line that waits for the browser
// (Asyncify) returns to the page at once, which waits for the answer in turn.
extern "C" const char* DriverAnswer(const char* line)
{
    static std::string answer;
    answer = Driver::Answer(line);
    return answer.c_str();
}

// The line and its answer as a golden transcript holds them.
extern "C" const char* DriverTranscribe(const char* line)
{
    static std::string transcript;
    transcript = Driver::Transcribe(line);
    return transcript.c_str();
}

// The end of the script: the window and the toolkit end, as at the end of the input.
extern "C" void DriverEnd() { Driver::End(); }

// The runtime stays for the lines to come: nothing here ends it.
int main() { return 0; }
