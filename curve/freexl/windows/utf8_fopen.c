/* fopen for freexl with a UTF-8 name: the C library's fopen takes the ANSI
   code page's, in which our temporary folder's name may not even exist. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

FILE* fenquar_utf8_fopen(const char* name, const char* mode);

static wchar_t* wide(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, NULL, 0);
    wchar_t* text = length > 0 ? malloc(sizeof(wchar_t) * (size_t)length) : NULL;
    if (text && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, text, length) <= 0) {
        free(text);
        text = NULL;
    }
    return text;
}

FILE* fenquar_utf8_fopen(const char* name, const char* mode) {
    wchar_t* wideName = wide(name);
    wchar_t* wideMode = wide(mode);
    FILE* file = wideName && wideMode ? _wfopen(wideName, wideMode) : NULL;
    free(wideName);
    free(wideMode);
    return file;
}
