// The decoder library: ZXing behind the plain boundary of QrDecoder.h.
#include <cstring>
#include <string>
#include <type_traits>

#include "QrDecoder.h"

// Has to stand before the ZXing header to take effect there; result.text() is used as a
// std::string below.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

// C linkage and default visibility keep the plain name findable for dlsym.
extern "C" __attribute__((visibility("default"))) int orvek_qr_decode(const unsigned char* grey, int width,
                                                                      int height, int stride, int thorough,
                                                                      char* text, int capacity) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryRotate(true);
    hints.setTryHarder(thorough != 0);
    hints.setTryDownscale(true);
    const ZXing::ImageView view(grey, width, height, ZXing::ImageFormat::Lum, stride);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) return -1;
    const std::string found = result.text();
    const int length = static_cast<int>(found.size());
    // A text that does not fit is not copied, but its length is still returned: 9000 against a
    // capacity of 8192 tells the caller so. No closing zero is written.
    if (length <= capacity) std::memcpy(text, found.data(), found.size());
    return length;
}
static_assert(std::is_same_v<decltype(&orvek_qr_decode), OrvekQrDecodeFn>, "the boundary's signature");
