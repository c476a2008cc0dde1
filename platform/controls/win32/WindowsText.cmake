# Writes a text file as Windows' own programs read it best: UTF-8 with a byte-order mark, which
# Notepad before Windows 10's 2019 update needs to tell UTF-8 from the system's code page, and
# lines ended by CR LF, without which it shows the whole file on one line.
#   cmake -DINPUT=ReadMe.txt -DOUTPUT=.../ReadMe.txt -P WindowsText.cmake
string(ASCII 239 187 191 byte_order_mark)
string(ASCII 13 carriage_return)
file(READ ${INPUT} text)
string(REPLACE "${carriage_return}\n" "\n" text "${text}")
string(REPLACE "\n" "${carriage_return}\n" text "${text}")
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")
