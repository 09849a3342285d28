#include "platform/ui/Twips.h"

#include <cstdlib>

int Twips(int twips) {
    // Rounded half away from zero, so a negative offset mirrors a positive one.
    const int half = TwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

QSize TwipsSize(int w, int h) {
    return QSize(Twips(w), Twips(h));
}

int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}
