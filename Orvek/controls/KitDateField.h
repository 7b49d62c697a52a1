#pragma once
// The kit's date field: a date edit with a drop-down month calendar in Korean (month and
// weekday names, Sunday first), in the kit's colours, readable on every screen.
class QDateEdit;

namespace kit {
void SetUpDateField(QDateEdit* field);
}  // namespace kit
