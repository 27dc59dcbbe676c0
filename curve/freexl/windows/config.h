/* What freexl's configure would have found for MinGW-w64; freexl 1.0 uses
   only VERSION of it. Included after <stdio.h>: freexl's one fopen, of the
   temporary our reader writes, takes the name as UTF-8 (utf8_fopen.c), so a
   temporary folder under a Chinese user name opens too. */
#define VERSION FENQUAR_FREEXL_VERSION
#define PACKAGE_VERSION FENQUAR_FREEXL_VERSION

#include <stdio.h>
FILE* fenquar_utf8_fopen(const char* name, const char* mode);
#define fopen fenquar_utf8_fopen
