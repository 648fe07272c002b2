// Compiled objects (".dvo"): the object list, find-or-load by name with reloading of
// changed loose files, function lookup across objects, and the code blocks that frames,
// hooks and resolved call sites point into. A block replaced by a reload is retired,
// not freed, until shutdown, so no address into it ever dangles.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct CallFrame;
struct ObjRecord;

struct FunctionEntry {
  uint32_t hash;    // CRC-32 of the decorated name, such as "$init@GLOBAL"
  uint32_t offset;  // first instruction, from the start of the code block
};

struct CodeBlock {
  uint8_t *code;
  uint32_t size;
  uint8_t *resolvedSites;  // one bit per code byte: a call-target operand the engine wrote
  ObjRecord *owner;
  CodeBlock *nextRetired;
};

struct ObjRecord {
  char name[128];     // such as "SCENE01.DVO"
  uint64_t fileTime;  // loose file time when read; 0 for an archive member
  uint32_t nameHash;  // Crc32String of the name
  uint32_t functionCount;
  uint32_t codeSize;
  int32_t entry;      // entry offset, -1 when none
  uint32_t lineCount;
  void *readMarks;
  FunctionEntry *functions;
  uint8_t *code;
  ObjRecord *next;
  CodeBlock *block;   // the live code block (code and codeSize above describe it)
};

// Where objects come from: the data file system in the programs, anything in tests.
struct ObjectSource {
  int (*exists)(const char *name);
  void (*mountScenarioGroups)();
  uint64_t (*looseTime)(const char *name);
  // The whole file in a malloc block (caller frees) with its size, or null.
  uint8_t *(*readAll)(const char *name, size_t *size);
};
void SetObjectSource(const ObjectSource *source);  // null: the platform's default
const ObjectSource *DefaultObjectSource();

// The layout of an object file, checked against its size.
struct ObjectImage {
  int32_t entry;
  uint32_t lineCount;
  uint32_t functionCount;
  const uint8_t *table;  // functionCount pairs of u32 hash, u32 offset
  uint32_t codeSize;
  const uint8_t *code;
};
int ParseObjectImage(const uint8_t *data, size_t size, ObjectImage *out);  // 1 when sound

// Base name without drive, folder and extension, ".DVO" appended, upper-cased. Returns
// 0 when the name had to be cut to 127 bytes.
int MakeObjectName(const char *given, char *out /* 128 */);

ObjRecord *DorvakObj(const char *name);
// 1 when the object is loaded or its file can be found (mounting the scenario groups
// first when it is not), so that DorvakObj will not have to ask for it.
int ObjectAvailable(const char *name);
ObjRecord *FirstObject();
ObjRecord *FindObjectByName(const char *objectName);  // an already built object name
uint8_t *FindFunction(uint32_t hash);  // never returns null: a missing function stops in a box
// The function searched from the object of the block first, then in every object;
// null when no object defines it.
uint8_t *LookupFunction(uint32_t hash, const CodeBlock *from);
ObjRecord *FindObjectByCode(const uint8_t *address);
ObjRecord *FrameObject(const CallFrame *frame);
ObjRecord *CurrentObject();
CodeBlock *FindCodeBlock(const uint8_t *address);
void FreeAllObjects();

// Call sites keep their resolved target in the 4-byte operand as a ticket the engine
// issued; a nonzero operand the engine did not write there is never used.
uint8_t *ResolvedCallTarget(const CodeBlock *block, const uint8_t *operand, const CodeBlock **targetBlock);
void StoreCallTarget(const CodeBlock *block, uint8_t *operand, uint8_t *target);
