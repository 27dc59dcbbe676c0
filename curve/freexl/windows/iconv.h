/* freexl's iconv on Windows: our layer (curve/iconv_layer.h). */
#include "iconv_layer.h"

typedef fenquar_iconv_t iconv_t;
#define iconv_open fenquar_iconv_open
#define iconv fenquar_iconv
#define iconv_close fenquar_iconv_close
