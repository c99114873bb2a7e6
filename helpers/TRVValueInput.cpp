#include "TRVValueInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTreeView>

namespace {

bool isEditingSequence(const QKeyEvent *event)
{
    // The standard key sequences are looked up in the platform theme's key
    // bindings, a list built at each call: only for keys that can be one.
    const int key = event->key();
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && key != Qt::Key_Undo
        && key != Qt::Key_Redo && key != Qt::Key_Cut && key != Qt::Key_Paste && key != Qt::Key_Insert)
        return false;
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta)
        return false;
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord)
        || event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine);
}

bool isPrintableText(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

bool TRVValueInput::editsText(const QKeyEvent *event, bool multiLine, bool tabInserts)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return multiLine;
    case Qt::Key_Tab:
        return multiLine && tabInserts && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    default:
        break;
    }
    return isPrintableText(event) || isEditingSequence(event);
}

bool TRVValueInput::movesComboBox(const QComboBox *combo, const QKeyEvent *event)
{
    // QComboBox::keyPressEvent.
    switch (event->key()) {
    case Qt::Key_Up:
        return !(event->modifiers() & Qt::ControlModifier);
    case Qt::Key_Down:
        return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        return !combo->isEditable();
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // The keyboard search; an editable one's line edit takes the text.
        return !combo->isEditable() && isPrintableText(event);
    }
}

bool TRVValueInput::wheelTurnsComboBox(const QComboBox *combo)
{
    return combo->style()->styleHint(QStyle::SH_ComboBox_AllowWheelScrolling, nullptr, combo) != 0;
}

bool TRVValueInput::wheelTurnsTabBar()
{
#ifdef Q_OS_MACOS
    return false;
#else
    return true;
#endif
}

bool TRVValueInput::movesTabBar(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
}

bool TRVValueInput::movesSlider(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

bool TRVValueInput::changesSpinBox(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return editsText(event, false, false);
    }
}

bool TRVValueInput::onSpinBoxArrows(const QAbstractSpinBox *spinBox, const QPoint &pos)
{
    if (spinBox->buttonSymbols() == QAbstractSpinBox::NoButtons || spinBox->isReadOnly())
        return false;
    // As QAbstractSpinBox::initStyleOption (protected) fills it for the hit test.
    QStyleOptionSpinBox option;
    option.initFrom(spinBox);
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
        | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = spinBox->buttonSymbols();
    option.frame = spinBox->hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QStyle::SubControl hit =
        spinBox->style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, pos, spinBox);
    return hit == QStyle::SC_SpinBoxUp || hit == QStyle::SC_SpinBoxDown;
}

bool TRVValueInput::movesExclusiveGroup(const QAbstractButton *button, const QKeyEvent *event)
{
    // QAbstractButton::keyPressEvent and QAbstractButtonPrivate::moveFocus:
    // the neighbour is clicked only from a checked button.
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (!button->isCheckable() || !button->isChecked())
        return false;
    const QButtonGroup *group = button->group();
    return group ? group->exclusive() : button->autoExclusive();
}

bool TRVValueInput::sameExclusiveGroup(const QAbstractButton *button, const QObject *other)
{
    const QAbstractButton *neighbour = qobject_cast<const QAbstractButton *>(other);
    if (!neighbour || neighbour == button)
        return false;
    if (const QButtonGroup *group = button->group())
        return group->exclusive() && neighbour->group() == group;
    return button->autoExclusive() && neighbour->autoExclusive() && !neighbour->group()
        && neighbour->parent() == button->parent();
}

bool TRVValueInput::doubleClickExpands(const QObject *view, const QModelIndex &index)
{
    // QTreeView::mouseDoubleClickEvent: unless the double-click starts an
    // editor, an item with children expands (or collapses).
    const QTreeView *tree = qobject_cast<const QTreeView *>(view);
    if (!tree || !index.isValid() || !tree->itemsExpandable() || !tree->expandsOnDoubleClick())
        return false;
    if ((tree->editTriggers() & QAbstractItemView::DoubleClicked) && (index.flags() & Qt::ItemIsEditable))
        return false;
    if (index.flags() & Qt::ItemNeverHasChildren)
        return false;
    return index.model() && index.model()->hasChildren(index);
}
