#pragma once
// The tooltip of every view tool button, by the button's object name: the
// buttons show pictures only, so the tooltip names the action.

#include <QString>

namespace vorenta {

// The tooltip for the tool button called `buttonName` (the five tools of the
// "Signal" tab, the two groups of the "Spectrum estimation" tab, the tools of
// the "Time-frequency distribution" tab); empty for any other name.
QString ToolTipFor(const QString& buttonName);

}  // namespace vorenta
