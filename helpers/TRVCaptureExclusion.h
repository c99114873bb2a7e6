#pragma once

class QObject;

// The host's way to keep a part of its interface out of capture: a widget
// (or window, dialog, action) whose dynamic property "userlogIgnore" is true,
// or any of whose ancestors' is, is excluded. No trigger is taken from it and
// no record is opened for it, so nothing it shows is read into a record,
// traced or delivered.
//
// Asked only where a trigger would be taken or a record opened, never on an
// emission or event that nothing claims; the property is read at every such
// point, so setting or clearing it takes effect from the next input.
class TRVCaptureExclusion
{
public:
    // The name of the property a host sets: setProperty("userlogIgnore", true).
    static const char *propertyName();

    // Whether obj, or an object it belongs to, carries the mark. A window
    // (QWindow) is looked at together with the widget it shows. Null: false.
    static bool isExcluded(const QObject *obj);

private:
    static bool isMarked(const QObject *obj);
    static const QObject *outerOf(const QObject *obj);
};
