#ifndef FENQUAR_ICONV_LAYER_H
#define FENQUAR_ICONV_LAYER_H
/* iconv(3) for freexl on Windows, which has no iconv: the three calls freexl
   makes, over our own conversion (conversion.h), for the encodings a BIFF
   workbook names its text in that we convert exactly as glibc's iconv does:
   UTF-16LE (every BIFF8 string) and the CODEPAGE record's CP1252, CP936 and
   ASCII (older BIFF), into UTF-8 only. Any other name is refused as iconv
   refuses an unknown one, (iconv_t)-1 with errno EINVAL, and freexl then
   fails the workbook as in an unsupported charset. Named apart from the C
   library's so that the test runs both side by side on Linux; C, since
   freexl's own freexl/windows/iconv.h includes it under the usual names. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* fenquar_iconv_t;

fenquar_iconv_t fenquar_iconv_open(const char* to, const char* from);
/* As iconv(3): whole characters from *in to *out, both advanced; (size_t)-1
   with errno E2BIG (*out is full), EILSEQ (*in is at bytes the source encoding
   has no character for) or EINVAL (the input ends inside a character). A null
   `in` or *in resets the shift state, which these encodings do not have. */
size_t fenquar_iconv(fenquar_iconv_t converter, char** in, size_t* inLeft, char** out,
                     size_t* outLeft);
int fenquar_iconv_close(fenquar_iconv_t converter);

#ifdef __cplusplus
}
#endif

#endif
