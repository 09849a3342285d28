#pragma once

#include <QSize>

// Geometry given in twips: 15 twips per pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;
int Twips(int twips);
QSize TwipsSize(int w, int h);
// Pixels back to twips, for code that reports sizes in twips.
int PixelsToTwips(int pixels);
