#pragma once

#include <QString>

namespace platform {
class Label;
}

namespace zt_square {

// Shows "<prefix><name>:<content>" on the label with only the name in the reply colour
// (RGB 19, 157, 235). The colour is a text format over the name's UTF-16 range, so names and
// texts are never read as markup; an empty name colours nothing.
void setReplyText(platform::Label* label, const QString& prefix, const QString& name,
                  const QString& content);

}  // namespace zt_square
