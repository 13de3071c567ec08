#pragma once

#include <QString>

// The attachments folder and the rules for the files kept in it. A card names its attached
// files by their plain names; the files themselves are copies in one shared folder.

// The folder of the attached files: Documenti_Allegati in the program folder.
QString attachmentFolder();

// True when `name` is a plain file name: not empty, no path separator (either kind), no drive
// or colon, not "." or "..". Only such a name may be turned into a path inside the folder.
bool isPlainFileName(const QString& name);

// The file of a slot's name inside the attachments folder; empty when the trimmed name is not
// a plain file name (a damaged or hostile archive may hold anything).
QString attachmentPath(const QString& name);

// The shell command that opens a slot's file: its full path in double quotes; empty when the
// name is not a plain file name, and then nothing must be opened.
QString attachmentOpenCommand(const QString& name);

// The name under which a chosen file is kept in the folder and stored in the card: every
// character that the card's Windows-1252 field cannot hold, or that a Windows file name may not
// contain (control characters, < > : " / \ | ? *), becomes "_"; a trailing point or blank and a
// reserved device name (CON, NUL, COM1...) are made harmless the same way; a name longer than
// the field is shortened, keeping its extension. A name that needs none of this is returned
// as it is.
QString storableAttachmentName(const QString& fileName);

// For a name that storableAttachmentName changed: the name itself when no other file has it in
// the folder, otherwise the first free "name (2).ext", "name (3).ext"... `source` is the chosen
// file: a file in the folder that is that very file is not another file.
QString unusedAttachmentName(const QString& name, const QString& source);

// Creates the attachments folder with any missing parent. Returns false when it does not exist
// afterwards (something in the way, no permission).
bool ensureAttachmentFolder();

// True when both paths name the same existing file (through links or different spellings).
bool isSameFile(const QString& a, const QString& b);

// Copies `source` to `destination`, replacing any file there. The copy is written under a
// temporary name beside the destination and renamed over it only once complete, so a failure
// never loses the old file. Copying a file onto itself copies nothing and succeeds.
bool copyReplacing(const QString& source, const QString& destination);
