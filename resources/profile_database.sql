-- The viewer's profile database (TAVIK_3.mdb beside its executable): the channel profiles that conversion
-- applies to recorded sessions, and the named input modules the profile pages offer. The build makes it
-- from this script when it is missing; it starts empty, since the default profile is made by the program.
--
-- A complete profile is one TProfileName row and, under the same PID, 32 TProfileACh rows (nACh 0..31),
-- one TProfileKADC row, 64 TProfileBCh rows (nBCh 0..63) and one TProfileKDigital row. Columns stand in the
-- order the program binds them. Texts are UTF-8, colours are 32-bit COLORREF values (0x00BBGGRR) and the
-- visibility flags are 1 (shown) or 0 (hidden). Tables are STRICT, so a value of the wrong type is refused
-- instead of being stored as whatever it happens to be.

PRAGMA encoding = 'UTF-8';

BEGIN;

-- PID is a counter: a deleted profile's id is never given again, so that a default profile id kept in the
-- settings can never come to name a different profile.
CREATE TABLE TProfileName (
    PID INTEGER PRIMARY KEY AUTOINCREMENT,
    ProfileName TEXT NOT NULL
) STRICT;

-- One row per analog channel of a profile: its display settings and its measuring chain.
CREATE TABLE TProfileACh (
    PID INTEGER NOT NULL,
    nACh INTEGER NOT NULL,
    AChLineWidth INTEGER NOT NULL,
    AChLineType INTEGER NOT NULL,
    AChColor INTEGER NOT NULL,
    AChKY REAL NOT NULL,
    AChKSeek REAL NOT NULL,
    AChVisible INTEGER NOT NULL,
    AChKModule REAL NOT NULL,
    AChDIn REAL NOT NULL,
    AChDOut REAL NOT NULL,
    AChDSeek REAL NOT NULL,
    AChNominal REAL NOT NULL,
    AChName TEXT NOT NULL,
    AChUnit TEXT NOT NULL,
    PRIMARY KEY (PID, nACh)
) STRICT;

-- The ADC coefficient of a profile.
CREATE TABLE TProfileKADC (
    PID INTEGER PRIMARY KEY,
    KADC REAL NOT NULL
) STRICT;

-- One row per digital channel of a profile: its display settings.
CREATE TABLE TProfileBCh (
    PID INTEGER NOT NULL,
    nBCh INTEGER NOT NULL,
    BChLineWidth INTEGER NOT NULL,
    BChLineType INTEGER NOT NULL,
    BChColor INTEGER NOT NULL,
    BChKY REAL NOT NULL,
    BChKSeek REAL NOT NULL,
    BChVisible INTEGER NOT NULL,
    BChName TEXT NOT NULL,
    PRIMARY KEY (PID, nBCh)
) STRICT;

-- The display coefficient of a profile's digital channels.
CREATE TABLE TProfileKDigital (
    PID INTEGER PRIMARY KEY,
    KDigital REAL NOT NULL
) STRICT;

-- Input modules, known by their names. The module dialog keeps the names unique; adding a module does not look
-- for one of the same name, so neither does the table.
CREATE TABLE TModuleInfo (
    ModuleName TEXT NOT NULL,
    KModule REAL NOT NULL
) STRICT;

COMMIT;
