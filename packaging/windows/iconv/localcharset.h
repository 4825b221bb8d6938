/* The ANSI code page's name, as GNU libcharset gives it on Windows ("CP1251"). */
#ifndef ORSA_WIN_LOCALCHARSET_H
#define ORSA_WIN_LOCALCHARSET_H
#ifdef __cplusplus
extern "C" {
#endif
const char *locale_charset(void);
#ifdef __cplusplus
}
#endif
#endif
