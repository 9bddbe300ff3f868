/*
 * Builds the reply line's text and one colour range over the name.
 */
#include "square/ZTReplyText.h"

#include <QTextCharFormat>

#include "core/ui/UIColorExtension.h"
#include "platform/ui/controls/Label.h"

namespace zt_square {

void setReplyText(platform::Label* label, const QString& prefix, const QString& name,
                  const QString& content) {
    QTextLayout::FormatRange range;
    // The range is counted in UTF-16 units: prefix "Re " and name "Ann" colour units 3 to 5.
    range.start = int(prefix.size());
    range.length = int(name.size());
    range.format.setForeground(UIColorExtension::colorWithRGB(19, 157, 235));
    label->setText(prefix + name + QLatin1Char(':') + content);
    label->setFormats(range.length > 0 ? QList<QTextLayout::FormatRange>{range}
                                       : QList<QTextLayout::FormatRange>{});
}

}  // namespace zt_square
