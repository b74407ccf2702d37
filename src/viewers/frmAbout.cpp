/*
 * Builds a fixed-size grey window of four centred labels and remembers its position. The
 * constructor makes the labels from a table of rows, then goes over the same table again for fonts
 * and colours, which need the finished controls. Loading moves the window to the position held in
 * the store and unloading puts the current one back there, from where the settings file keeps it
 * between runs.
 */
#include "viewers/frmAbout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <vector>

#include "core/store.h"
#include "platform/control_table.h"
#include "platform/twips.h"

namespace tolmek {

namespace {

const QColor kGrey(224, 224, 224);

// Each label: its row and its colours.
enum class Look { Title, WindowText, ButtonText };

struct AboutLabel {
  ControlRow row;
  Look look;
};

const AboutLabel kLabels[] = {
    {{ControlKind::kLabel, "Label1", "Tolmek", 240, 0, 3615, 375}, Look::Title},
    {{ControlKind::kLabel, "Label2", "(Pondexa)", 120, 480, 3975, 255}, Look::WindowText},
    {{ControlKind::kLabel, "Label6", "Intermediate steps for reducing spectral images", 120, 840, 4215, 255},
     Look::ButtonText},
    {{ControlKind::kLabel, "Label9", "This is version 2.2c of 2012-04-29", 0, 1200, 3975, 255}, Look::WindowText},
};

QFont Face(double points, bool condensed) {
  QFont f(condensed ? QStringLiteral("DejaVu Sans Condensed") : QStringLiteral("DejaVu Sans"));
  if (condensed) f.setStretch(QFont::Condensed);
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

}  // namespace

frmAbout::frmAbout() : Form(QString::fromLatin1(kName)) {
  setWindowTitle(QStringLiteral("About"));
  QWidget* s = Surface();
  QPalette pal = s->palette();
  pal.setColor(QPalette::Window, kGrey);
  s->setPalette(pal);
  // Without this the surface would not paint the grey itself.
  s->setAutoFillBackground(true);

  std::vector<ControlRow> rows;
  for (const AboutLabel& spec : kLabels) {
    rows.push_back(spec.row);
    // The table rows leave out the alignment, which is the same for all four.
    rows.back().align = Qt::AlignHCenter | Qt::AlignTop;
  }
  const ControlTable controls = BuildControlTable(s, rows);
  for (const AboutLabel& spec : kLabels) {
    auto* l = controls.Get<QLabel>(QString::fromLatin1(spec.row.name));
    const double points = spec.look == Look::Title ? 13.5 : 8.25;
    // The condensed face where the plain one is wider than the label's box.
    QFont font = Face(points, false);
    // Text exactly as wide as the box keeps the plain face. The box is given in twips, so it is
    // converted before it is compared with pixels.
    if (QFontMetrics(font).horizontalAdvance(l->text()) > TwipsToPixels(spec.row.width)) font = Face(points, true);
    l->setFont(font);
    QPalette lp = l->palette();
    lp.setColor(QPalette::Window, kGrey);
    switch (spec.look) {
      case Look::Title: lp.setColor(QPalette::WindowText, QColor(0, 0, 128)); break;
      // QLabel draws its text in the WindowText role, so the wanted palette colour is copied into
      // that role.
      case Look::ButtonText: lp.setColor(QPalette::WindowText, lp.color(QPalette::ButtonText)); break;
      case Look::WindowText: lp.setColor(QPalette::WindowText, lp.color(QPalette::Text)); break;
    }
    l->setPalette(lp);
  }
  SetSize(kWidth, kHeight);
}

void frmAbout::Form_Load() { MoveTo(AboutFormLeft, AboutFormTop); }

void frmAbout::Form_Unload() { StoreGeometry(AboutFormLeft, AboutFormTop); }

}  // namespace tolmek
