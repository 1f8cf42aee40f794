#pragma once
// A plausible meeting for the manual's pictures, written through the record classes
// into the program directory theApp.m_strAppDir points at: the custom seat layout
// switched on, the meeting row, its
// database with delegates (some signed in), and motions of several vote types, some
// already voted.
#include <QString>

namespace shots {

extern const QString kMeetingName;
extern const QString kMeetingDate; // the meeting's insertdate
constexpr int kUnitCount = 40;

// False (with a line on stderr) when a record could not be written.
bool WriteSampleMeeting();

} // namespace shots
