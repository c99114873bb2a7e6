/*
 * Lays out a find dialog whose More button shows and hides further options, and reports where two
 * of its controls can be clicked. Widgets created without a parent get one when their layout is
 * installed on the dialog. The fixed size constraint makes the window grow and shrink with the
 * further options. clickTargets() maps live widget positions, so its answer holds for a finished
 * layout, as it is once the dialog is shown.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindDialog::FindDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Extension"));

    auto *label = new QLabel(QStringLiteral("Find &what:"));
    auto *text = new QLineEdit;
    label->setBuddy(text);
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"));
    auto *fromStart = new QCheckBox(QStringLiteral("Search from &start"));
    fromStart->setChecked(true);

    auto *find = new QPushButton(QStringLiteral("&Find"));
    find->setDefault(true);
    m_more = new QPushButton(QStringLiteral("&More"));
    m_more->setCheckable(true);
    // Push buttons in a QDialog are auto-default, so with the focus on More the Enter key would
    // press it instead of Find.
    m_more->setAutoDefault(false);

    auto *further = new QWidget;
    auto *furtherLayout = new QVBoxLayout(further);
    furtherLayout->setContentsMargins(QMargins());
    furtherLayout->addWidget(new QCheckBox(QStringLiteral("&Whole words")));
    furtherLayout->addWidget(new QCheckBox(QStringLiteral("Search &backward")));
    // Hidden by hand to match the unchecked More button, because toggled() is not emitted for the
    // initial state.
    further->hide();
    connect(m_more, &QPushButton::toggled, further, &QWidget::setVisible);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(text);
    auto *options = new QVBoxLayout;
    options->addLayout(textRow);
    options->addWidget(m_matchCase);
    options->addWidget(fromStart);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(m_more);
    buttons->addStretch();

    auto *layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(options, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(further, 1, 0, 1, 2);
    // By now the layout has made the dialog the parent of the line edit, so this picks the widget
    // that has the focus when the dialog is shown.
    text->setFocus();
}

QString FindDialog::clickTargets() const
{
    QString lines;
    const auto add = [&](const char *name, const QWidget *widget, const QPoint &at) {
        const QPoint point = widget->mapTo(this, at);
        lines += QStringLiteral("%1 %2 %3\n").arg(QLatin1String(name)).arg(point.x()).arg(point.y());
    };
    // A check box answers clicks on its indicator and text only, which sit
    // at its left end: its row is as wide as the layout's column.
    const int half = m_matchCase->height() / 2;
    // With a height of 20 the point is (10, 10): centred vertically and just as far from the left
    // edge.
    add("match-case", m_matchCase, QPoint(half, half));
    add("more", m_more, m_more->rect().center());
    return lines;
}
