// Types of the page's API over the core (sammelbilder.js). Each result is
// the JSON that `sammelbilder-cli` prints for the same command with
// --format json; each refusal rejects with a SammelbilderError holding the
// companion's German message. Numbers and prices are passed as the
// companion reads them (German decimals as text, e.g. "0,90").

/** A JSON result of the companion, as it prints it. */
export type CompanionJson = { [key: string]: unknown } | unknown[];

export declare class SammelbilderError extends Error {
    readonly name: 'SammelbilderError';
    /** The companion's exit status (1 refused, 2 wrong arguments); 0: the browser's storage refused. */
    readonly status: number;
}

export declare const QuotaMessage: string;
export declare const BlockedMessage: string;
export declare const OpenBlockedMessage: string;

type Text = string | number;

export interface AlbumSettings {
    layout?: string;
    packet?: Text;
    packetPrice?: Text;
    orderPrice?: Text;
    orderFee?: Text;
    orderCap?: Text;
    budget?: Text;
}

export interface PlanOptions {
    album?: Text;
    packet?: Text;
    owned?: Text;
    friends?: Text;
    rare?: Text;
    runs?: Text;
    seed?: Text;
    threads?: Text;
    packetPrice?: Text;
    orderPrice?: Text;
    orderFee?: Text;
    orderCap?: Text;
    orderLast?: Text;
    orderCheapest?: boolean;
    budget?: Text;
}

export interface SwapMeetOptions {
    /** Albums of this device that take part. */
    album?: string[];
    /** Pasted lists of people without an album here; the meet calls each by its name. */
    lists?: { name: string; text: string }[];
    layout?: string;
    packet?: Text;
    mode?: 'fair' | 'family';
    priority?: string[];
    apply?: boolean;
}

export interface Sammelbilder {
    albumList(): Promise<CompanionJson>;
    newAlbum(name: string, settings: AlbumSettings & { layout: string; packet: Text }): Promise<CompanionJson>;
    settings(name: string, settings: AlbumSettings): Promise<CompanionJson>;
    rename(oldName: string, newName: string): Promise<CompanionJson>;
    deleteAlbum(name: string): Promise<CompanionJson>;
    packet(name: string, codes: string[], options?: { partial?: boolean }): Promise<CompanionJson>;
    add(name: string, codes: string[], options?: { via?: 'swap' | 'order' | 'gift' }): Promise<CompanionJson>;
    give(name: string, codes: string[], options?: { last?: boolean }): Promise<CompanionJson>;
    undo(name: string): Promise<CompanionJson>;
    redo(name: string): Promise<CompanionJson>;
    history(name: string): Promise<CompanionJson>;
    show(name: string): Promise<CompanionJson>;
    missing(name: string): Promise<CompanionJson>;
    doubles(name: string): Promise<CompanionJson>;
    /** friendText: the friend's pasted message. */
    swap(name: string, friendText: string, options?: { apply?: boolean; again?: boolean }): Promise<CompanionJson>;
    forecast(name: string, options?: PlanOptions): Promise<CompanionJson>;
    rarity(name: string, options?: { with?: string[]; take?: string }): Promise<CompanionJson>;
    plan(options: PlanOptions): Promise<CompanionJson>;
    swapMeet(options?: SwapMeetOptions): Promise<CompanionJson>;
    /** The companion's export file of the album. */
    exportAlbum(name: string): Promise<string>;
    /** text: an export file; as: import someone else's album under this name. */
    importAlbum(text: string, options?: { as?: string }): Promise<CompanionJson>;
    /** An album command's German text, e.g. ['missing', name] or ['swap', name, '--friend', '-']. */
    albumText(args: string[], input?: string): Promise<string>;
    /** Any companion command: its standard output. */
    run(args: string[], input?: string): Promise<string>;
}

export interface OpenOptions {
    /** The module's factory, createSammelbilderCore from sammelbilder-core.js. */
    createCore: (moduleOptions?: object) => Promise<unknown>;
    /** "indexeddb": the browser keeps the albums; "memory": they go with the page. */
    storage?: 'indexeddb' | 'memory';
    /** The IndexedDB database that holds the albums. */
    databaseName?: string;
    moduleOptions?: object;
}

/** Rejects with OpenBlockedMessage when the browser's storage cannot be opened. */
export declare function open(options: OpenOptions): Promise<Sammelbilder>;
