// operator-reliability-driver: runs the program's layers from a script on standard input, one
// command a line, one answer each on standard output. A test tool, not part of the program.

#include "tools/driver/Driver.h"

#include <iostream>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main()
{
#ifdef _WIN32
    // The protocol is bytes: text mode would end every answer in "\r\n" and take a Ctrl+Z byte
    // in a script for the end of the input.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::string line;
    while (std::getline(std::cin, line))
        std::cout << Driver::Answer(line) << std::flush;
    Driver::End();
    return 0;
}
