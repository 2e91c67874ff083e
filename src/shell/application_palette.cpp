#include "shell/application_palette.h"

namespace vexa {

QPalette applicationPalette(QPalette desktop)
{
    const bool lightScheme =
        desktop.color(QPalette::WindowText).lightness() < desktop.color(QPalette::Window).lightness();
    if (lightScheme) {
        desktop.setColor(QPalette::Window, QColor(kClassicFace));
        desktop.setColor(QPalette::Button, QColor(kClassicFace));
    }
    return desktop;
}

} // namespace vexa
