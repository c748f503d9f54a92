#pragma once
// Alias Manager: records that find a file again later.
//
// Covers: making an alias of an FSRef (FSNewAlias, FSNewAliasMinimal) and
// resolving it without asking the user (ResolveAlias, FSResolveAlias). An
// alias is released with DisposeHandle.
// Leaves out: searching for a target that moved, mounting volumes, and
// updating aliases.
//
// An alias here is a handle holding a record of this system's own (see
// files/AliasRecord.h): the target's volume name, absolute path and name.
// It finds the target by its path; a target that is gone is fnfErr.

#include "toolbox/Types.h"

// The start of an alias record; what follows is private to the Alias
// Manager, and its size is the handle's.
struct AliasRecord {
  UInt8 opaque[6];
};
using AliasPtr = AliasRecord*;
using AliasHandle = AliasPtr*;

// Makes a new alias of `target` into *inAlias; fromFile (may be null) is
// not needed here. nsvErr for an FSRef not made by this process, memFullErr
// when memory is short (with *inAlias null), paramErr for null arguments.
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* inAlias);
OSErr FSNewAliasMinimal(const FSRef* target, AliasHandle* inAlias);

// Finds the target of an alias as an FSSpec (ResolveAlias) or an FSRef
// (FSResolveAlias). *wasChanged (may be null) is always false: the record
// is not updated. fnfErr when the target is gone, bdNamErr when its name
// has no FSSpec form, paramErr for a null or malformed alias.
OSErr ResolveAlias(const FSSpec* fromFile, AliasHandle alias, FSSpec* target, Boolean* wasChanged);
OSErr FSResolveAlias(const FSRef* fromFile, AliasHandle alias, FSRef* target, Boolean* wasChanged);
