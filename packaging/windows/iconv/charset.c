/* locale_charset() as GNU libcharset answers it on Windows: the ANSI code page, "CP1251" on a
   Russian system. FreeXL's configure looks for it beside iconv. */
#include <stdio.h>
#include <windows.h>

#include "localcharset.h"

const char *locale_charset(void)
{
  static char name[16];
  snprintf(name, sizeof name, "CP%u", GetACP());
  return name;
}
