# cmake -D IN=FILE -D OUT=FILE -P crlf-text.cmake: OUT is the text of IN with CR LF line ends, as a
# Windows user's editor expects them.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
