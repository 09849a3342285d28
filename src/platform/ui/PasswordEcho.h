#pragma once

class QLineEdit;

// Makes a password box echo "*" for every character, whatever mask character the desktop style
// would draw.
void SetStarEcho(QLineEdit* box);
