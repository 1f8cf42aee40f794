-- The system database delivered with the program: the settings row, the start-up row
-- and the (empty) list of meetings. The build turns this text into System/SystemData.mdb.
create table sysbasicset (
    Tag          varchar(10) not null primary key,
    cellnum      tinyint,
    cinnum       tinyint,
    comlow       tinyint,
    comHigh      tinyint,
    ScrTextColor varchar(20),
    ScrSize      varchar(20),
    ScrColor     varchar(20),
    UserPass     varchar(255),
    SeatYesORNo  varchar(10),
    ico          varchar(255),
    per          tinyint,
    Pass         tinyint,
    mark         varchar(50)
);

create table Manage (
    tag       varchar(10) not null primary key,
    borderism varchar(10),
    "function" varchar(10),
    mianbmp   varchar(255),
    logobmp   varchar(255)
);

create table Mottag (
    ID         integer primary key autoincrement,
    MeeName    varchar(250),
    MeeAddr    varchar(250),
    DateStart  varchar(50),
    DateEnd    varchar(50),
    DueNum     varchar(10),
    bSetLimit  varchar(10),
    "limit"    varchar(10),
    insertdate varchar(50),
    SignIn     varchar(10),
    bannerPath varchar(255)
);

-- 60 units, 1 chair, ports 1 to 8, a 1024*768 secondary screen with white text on
-- black, percentages and verdicts shown, the default key scores, no seat layout.
-- The password is empty until the operator sets one.
insert into sysbasicset (Tag, cellnum, cinnum, comlow, comHigh, ScrTextColor, ScrSize, ScrColor, UserPass,
                         SeatYesORNo, ico, per, Pass, mark)
values ('tag', 60, 1, 1, 8, '16777215', '1024*768', '0', '', 'No', '', 1, 1, '0:25:50:75:100:');

insert into Manage (tag, borderism, "function", mianbmp, logobmp)
values ('tag', '0', '0', 'MainBmp.bmp', '');
