#pragma once

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QKeyEvent;
class QModelIndex;
class QObject;
class QPoint;

// The inputs with which Qt changes a control's value as it handles them:
// the key press (not its release) and the wheel turn. Each answers from the
// event and the control's public state only, before the control handles the
// event, and allocates nothing for a plain typed character.
class TRVValueInput
{
public:
    // A key press that changes the text of an editor: a typed character,
    // Backspace, Delete, and the editing key sequences (paste, cut, undo,
    // redo, delete a word or a line). A multi-line editor also takes Return
    // and Enter, and Tab when Tab inserts a tab.
    static bool editsText(const QKeyEvent *event, bool multiLine, bool tabInserts);
    // A key press that moves a closed combo box to another item: the arrows
    // up and down, Page Up/Down and, when it is not editable, Home, End and
    // the keyboard search by typed characters.
    static bool movesComboBox(const QComboBox *combo, const QKeyEvent *event);
    // A wheel turn over a closed combo box changes its item where the style
    // allows it.
    static bool wheelTurnsComboBox(const QComboBox *combo);
    // Whether a wheel turn over a tab bar switches its tab (not on macOS).
    static bool wheelTurnsTabBar();
    // Left and Right move a focused tab bar to the next enabled tab.
    static bool movesTabBar(const QKeyEvent *event);
    // The arrows, Page Up/Down, Home and End move a slider.
    static bool movesSlider(const QKeyEvent *event);
    // The keys that step a spin box (arrows up and down, Page Up/Down) or
    // edit its text.
    static bool changesSpinBox(const QKeyEvent *event);
    // A press on a spin box's up or down arrow, at pos in its coordinates.
    static bool onSpinBoxArrows(const QAbstractSpinBox *spinBox, const QPoint &pos);
    // An arrow key on the checked button of an exclusive group: Qt clicks
    // the neighbouring button of the group and moves the focus to it.
    static bool movesExclusiveGroup(const QAbstractButton *button, const QKeyEvent *event);
    // Whether other is a button of the same exclusive group as button: the
    // same exclusive QButtonGroup, or both auto-exclusive under one parent.
    static bool sameExclusiveGroup(const QAbstractButton *button, const QObject *other);
    // Whether a double-click on index of a tree view expands or collapses
    // it (Qt's default for an item with children that is not edited).
    static bool doubleClickExpands(const QObject *view, const QModelIndex &index);
};
