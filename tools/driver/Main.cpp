// operator-reliability-driver: runs the program's layers from a script on standard input, one
// command a line, one answer each on standard output; with --transcript, each command before
// its answer and the script's comments among them, as the golden files hold them. A test tool,
// not part of the program.

#include "tools/driver/Driver.h"

#include <iostream>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv)
{
    const bool transcript = argc == 2 && std::string_view(argv[1]) == "--transcript";
    if (argc > 2 || (argc == 2 && !transcript)) {
        std::cerr << "usage: operator-reliability-driver [--transcript] <script\n";
        return 2;
    }
#ifdef _WIN32
    // The protocol is bytes: text mode would end every answer in "\r\n" and take a Ctrl+Z byte
    // in a script for the end of the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << (transcript ? Driver::Transcribe(line) : Driver::Answer(line)) << std::flush;
    Driver::End();
    return 0;
}
