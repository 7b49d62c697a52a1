#pragma once
// The boundary between the QR reader and its decoder library (liborvek_qr.so), which is
// opened at the first ticket picture so that a start maps none of the decoder's code.
// Plain C types only: the two sides meet through dlsym.

#define ORVEK_QR_LIBRARY "liborvek_qr.so"
#define ORVEK_QR_DECODE_SYMBOL "orvek_qr_decode"

extern "C" {
// Looks for a QR code in an 8-bit grey picture (rows `stride` bytes apart), rotated or
// mirrored ones included; `thorough` also finds small or noisy codes, slower. Returns the
// length of the code's text (UTF-8) and copies it to `text` when it fits in `capacity`
// bytes; -1 when no code is found.
typedef int (*OrvekQrDecodeFn)(const unsigned char* grey, int width, int height, int stride, int thorough,
                               char* text, int capacity);
}
