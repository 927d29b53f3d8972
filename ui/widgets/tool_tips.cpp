#include "ui/widgets/tool_tips.h"

#include <array>

namespace vorenta {

namespace {

struct ToolGroup {
  const char* prefix;  // the buttons are prefix1 .. prefixN
  std::array<const char*, 6> tips;
};

// The horizontal axis is time on the signal plots and the image, frequency
// on the spectrum chart; the vertical axis is the value, or the frequency on
// the image.
constexpr std::array<ToolGroup, 4> kGroups{{
    {"ToolButton", {"Zoom to rectangle", "Zoom in time", "Zoom in value", "Show all", "Pan", nullptr}},
    {"ToolButton2_", {"Zoom to rectangle", "Zoom in time", "Zoom in value", "Show all", "Pan", nullptr}},
    {"ToolButton2__", {"Zoom to rectangle", "Zoom in frequency", "Zoom in value", "Show all", "Pan", nullptr}},
    {"ToolButton3_",
     {"Zoom to rectangle", "Zoom in time", "Zoom in frequency", "Show all", "Pan", "Delete the ridge line"}},
}};

}  // namespace

QString ToolTipFor(const QString& buttonName) {
  for (const ToolGroup& group : kGroups) {
    const QString prefix = QString::fromLatin1(group.prefix);
    if (!buttonName.startsWith(prefix)) continue;
    bool isNumber = false;
    const int index = buttonName.mid(prefix.size()).toInt(&isNumber);
    if (isNumber && index >= 1 && index <= static_cast<int>(group.tips.size()) && group.tips[index - 1] != nullptr) {
      return QString::fromLatin1(group.tips[index - 1]);
    }
  }
  return {};
}

}  // namespace vorenta
